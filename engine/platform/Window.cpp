/*
 * Brings up SDL video, one window and an OpenGL ES context, then carries events in and frames out
 * until the window closes. Opening runs in stages, and a failure at a checked stage goes through
 * one path that records the reason and undoes the stages already done. Once open, each pump drains
 * SDL's queue, re-reads the pixel size when an event may have changed it, and then matches text
 * input to what Input wants. The window pointer is the sign of being open, so pumping, discarding
 * and swapping do nothing without it.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/GraphicsDriver.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

bool showsNothing(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy";
}

}  // namespace

Window::~Window() {
    close();
}

// The reason is read from SDL before close(), whose own SDL calls could replace it. Returning
// false lets open() fail in one statement.
bool Window::fail(const std::string& what) {
    error_ = what + ": " + SDL_GetError();
    Log::error("window: " + error_);
    close();
    return false;
}

bool Window::open(const Options& options) {
    if (isOpen()) {
        return true;
    }
    error_.clear();
    // The mouse comes as a finger, so the desktop takes the phone's path.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // ES contexts through EGL on X11 too, the path the offscreen driver takes.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    GraphicsDriver::useOwnShaderCache();
    GraphicsDriver::pinLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail("SDL could not start its video");
    }
    // Set only after a successful start, so close() quits the subsystems exactly when they were
    // started, including after a later stage fails.
    videoStarted_ = true;
    const std::string driver = videoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset and SDL landing on "offscreen", this refuses; with it set to
    // "offscreen", the names match and opening goes on.
    if (options.requireDisplay && showsNothing(driver) && (asked == nullptr || driver != asked)) {
        // Puts the explanation where fail() looks for it, since SDL itself saw no error here.
        SDL_SetError("SDL fell back to its %s driver, which shows nothing", driver.c_str());
        return fail("there is no display");
    }

    // These must come before SDL_CreateWindow, which picks the window's pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Settings& settings = Settings::instance();
    const int width = options.width > 0 ? options.width : settings.getInt("window.width", 450);
    const int height = options.height > 0 ? options.height : settings.getInt("window.height", 800);
    const std::string title = settings.getString("window.title", "Glintmoor");
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        return fail("SDL could not open a " + std::to_string(width) + "x" + std::to_string(height) +
                    " window");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        return fail("SDL could not make an OpenGL ES 3.0 context");
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        return fail("SDL could not make the OpenGL ES context current");
    }
    // Some drivers accept the request and still do not wait (the offscreen one has no display
    // to wait for), so ask what we got.
    vsync_ =
        SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1 && !showsNothing(driver);
    // SDL starts with text input on; the game asks for it when a field takes focus.
    SDL_StopTextInput();
    // Mirrors SDL's state just set above, so the next syncTextInput() starts typing again if a
    // field still wants it.
    textInput_ = false;
    events_.reset();
    readDrawableSize();
    Log::info("window: " + std::to_string(drawableWidth_) + "x" + std::to_string(drawableHeight_) +
              " pixels on " + driver + (vsync_ ? ", vsync" : ", no vsync"));
    return true;
}

// Takes things down in reverse order: context, window, video. Each step checks its own handle, so
// a half-opened window closes too. error_ stays, so the reason for a failed open outlives the
// cleanup.
void Window::close() {
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
    drawableWidth_ = 0;
    drawableHeight_ = 0;
}

std::string Window::videoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "";
}

int Window::refreshRate() const {
    SDL_DisplayMode mode;
    // SDL can succeed and still give a rate of 0 for an unknown one, hence the second check.
    if (window_ != nullptr && SDL_GetWindowDisplayMode(window_, &mode) == 0 &&
        mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void Window::readDrawableSize() {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    events_.setDrawableSize(drawableWidth_, drawableHeight_);
    // A minimised window has no pixels; the game keeps the last real size.
    if (drawableWidth_ > 0 && drawableHeight_ > 0) {
        Screen::setSize(drawableWidth_, drawableHeight_);
    }
}

void Window::syncTextInput() {
    const bool wanted = Input::textInputWanted();
    if (wanted == textInput_) {
        return;
    }
    // A composition left unfinished when typing stops is cleared, or Input would keep showing it.
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
        Input::setComposition("");
    }
    textInput_ = wanted;
}

void Window::pumpEvents() {
    if (!isOpen()) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The size is re-read inside the loop, so finger events later in the same queue scale to
        // the new size.
        if (events_.handle(event)) {
            readDrawableSize();
        }
    }
    syncTextInput();
}

void Window::discardEvents() {
    if (!isOpen()) {
        return;
    }
    // Pumping first gathers what the system still holds; a flush alone drops only what is already
    // queued.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void Window::noVsync() {
    // Only the flag changes, not SDL's swap interval, and a repeated call logs nothing more.
    if (vsync_) {
        vsync_ = false;
        Log::info("window: the swap does not wait for the display; frames are held instead");
    }
}

void Window::swap() {
    if (isOpen()) {
        SDL_GL_SwapWindow(window_);
    }
}

}  // namespace glintmoor
