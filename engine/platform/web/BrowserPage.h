#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace glintmoor {

// What the page tells the game and the game asks of the page: its query string, the browser's
// preferred language, the back gesture, whether the tab is shown, the sound that browsers hold
// back until the first touch, and the phone's keyboard. Main thread only.
//
// The page keeps `window.glintmoor` for whoever drives it (the browser tests): `frame`, the last
// frame run; `seconds`, the real time the game has run through; `hold`, the frame after which a
// held run waits (a number, or null); `typing`, whether the game has the keyboard.
class BrowserPage {
public:
    // location.search, "?" included; "" without a query.
    static std::string query();
    // The first of navigator.languages ("zh-CN"), "" when the browser names none.
    static std::string preferredLanguage();
    // Starts listening: the browser's back (a history entry of the page's own is kept, so the
    // gesture stays in the page) queues the back key; the tab hidden or shown is the
    // application's focus; the first touch, click or key resumes the page's audio.
    static void listen();
    static bool hidden();
    // The game's text input, started or stopped: a hidden text field of the page takes the focus
    // (so a phone shows its keyboard) and what is typed into it, committed by the input method,
    // goes to Input as text, its composition as the composition, and deletions and Enter as the
    // editing keys. A browser that opens the keyboard only from a touch's own handler (Safari)
    // gets the focus again at the next touch while the game wants typing.
    static void setTyping(bool typing);
    // window.glintmoor.frame and .seconds
    static void publishFrame(std::uint64_t frame, double seconds);
    // The wall time a test run has spent waiting for answers on the wire (window.glintmoor.
    // waitedMs): a player's page never waits, so a figure of the page's speed leaves it out.
    static void publishWaited(double milliseconds);
    // window.glintmoor.scene: the scene on screen, for a page driven without test mode.
    static void publishScene(const std::string& name);
    // window.glintmoor.hold, as the page's driver left it; nullopt for none.
    static std::optional<std::uint64_t> hold();
    static void setHold(std::optional<std::uint64_t> frame);
    // One line on the console as it is (console.log).
    static void print(const std::string& line);
};

}  // namespace glintmoor
