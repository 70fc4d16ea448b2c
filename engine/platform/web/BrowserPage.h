#pragma once

#include <string>

namespace glintmoor {

// What the page tells the game and the game asks of the page: its query string, the browser's
// preferred language, the back gesture, whether the tab is shown, and the sound that browsers
// hold back until the first touch. Main thread only.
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
    // One line on the console as it is (console.log).
    static void print(const std::string& line);
};

}  // namespace glintmoor
