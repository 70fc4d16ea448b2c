#pragma once

#include <string>

#include "engine/platform/WindowEvents.h"

struct SDL_Window;

namespace glintmoor {

// The game's one window with its OpenGL ES 3.0 context: portrait, "window.width" x
// "window.height" pixels titled "window.title" unless asked otherwise, resizable, depth 24,
// double-buffered, vsync when the platform has it. With SDL_VIDEODRIVER=offscreen it is a real
// context with nothing on screen, for screenshots. It reports what happens to it (fingers, keys,
// typing, focus, size, quit) to Input, Application and Screen as its events are pumped.
class Window {
public:
    struct Options {
        // 0 takes the settings' size.
        int width = 0;
        int height = 0;
        // Refuse the drivers that show nothing (offscreen, dummy) unless SDL_VIDEODRIVER names
        // them: SDL falls back to them on a machine without a display, and a game running in an
        // invisible window would just hang there.
        bool requireDisplay = false;
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false, logged, with error() saying why,
    // when SDL cannot.
    bool open(const Options& options);
    // Closes the window and SDL's video; safe to call twice.
    void close();
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }

    // Delivers every event SDL has queued since the last call, and starts or stops text input
    // to match what the focused field wants.
    void pumpEvents();
    // Drops every queued event unheard: runs that take no input from the platform.
    void discardEvents();
    void swap();

    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // Whether swap() waits for the display's refresh.
    bool vsync() const { return vsync_; }
    // For a driver that said it waits and does not: the loop holds the frame rate itself.
    void noVsync();
    // The refresh rate of the display the window is on, 60 when SDL cannot tell.
    int refreshRate() const;
    // SDL's name of the video driver in use ("x11", "wayland", "offscreen"...).
    std::string videoDriver() const;

private:
    bool fail(const std::string& what);
    void readDrawableSize();
    void syncTextInput();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool vsync_ = false;
    bool textInput_ = false;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    std::string error_;
    WindowEvents events_;
};

}  // namespace glintmoor
