#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace glintmoor {

// The running application: its identifier and version (settings "app.identifier" and
// "app.version"), and the frame-rate and multi-touch requests the game makes at start-up, which
// the window honours; headless runs keep their fixed frame rate and follow one finger anyway.
class Application {
public:
    static std::string identifier();
    static std::string version();

    static int targetFrameRate();
    // -1 asks for the platform's default.
    static void setTargetFrameRate(int framesPerSecond);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);

    // Whether the player is looking at the game: the window loses focus (a phone goes to the
    // background) and regains it. Listeners hear each change once; the window reports them.
    static bool hasFocus();
    static void setFocus(bool focused);
    static std::size_t addFocusListener(std::function<void(bool focused)> listener);
    static void removeFocusListener(std::size_t id);

    // Asked by the game or the window's close button; the program's loop ends after the frame.
    static void quit();
    static bool quitRequested();
    // Forgets a quit request and every focus listener (a new engine, a test).
    static void reset();
};

}  // namespace glintmoor
