/*
 * Holds the process-wide frame-rate, multi-touch, focus and quit state behind static calls, and
 * asks the settings for identifier and version on each call. The setters just store a value for
 * others to read, except that a focus change is also passed on to the listeners.
 */
#include "engine/platform/Application.h"

#include <utility>

#include "engine/core/ListenerList.h"
#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

int gTargetFrameRate = -1;
bool gMultiTouch = true;
bool gFocused = true;
bool gQuit = false;
ListenerList<bool> gFocusListeners;

}  // namespace

std::string Application::identifier() {
    return Settings::instance().getString("app.identifier");
}

std::string Application::version() {
    return Settings::instance().getString("app.version", GLINTMOOR_VERSION);
}

int Application::targetFrameRate() {
    return gTargetFrameRate;
}

void Application::setTargetFrameRate(int framesPerSecond) {
    gTargetFrameRate = framesPerSecond;
}

bool Application::multiTouchEnabled() {
    return gMultiTouch;
}

void Application::setMultiTouchEnabled(bool enabled) {
    gMultiTouch = enabled;
}

bool Application::hasFocus() {
    return gFocused;
}

void Application::setFocus(bool focused) {
    // Focus starts as true, so a first report of true ends here and notifies nobody.
    if (focused == gFocused) {
        return;
    }
    // Stored before the listeners run, so one that calls hasFocus() already reads the new value.
    gFocused = focused;
    gFocusListeners.notify(focused);
}

std::size_t Application::addFocusListener(std::function<void(bool focused)> listener) {
    return gFocusListeners.add(std::move(listener));
}

void Application::removeFocusListener(std::size_t id) {
    gFocusListeners.remove(id);
}

void Application::quit() {
    gQuit = true;
}

bool Application::quitRequested() {
    return gQuit;
}

// The frame-rate and multi-touch requests survive a reset, and focus returns to true without a
// notification.
void Application::reset() {
    gQuit = false;
    gFocused = true;
    gFocusListeners.clear();
}

}  // namespace glintmoor
