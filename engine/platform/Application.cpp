/*
 * Reads the identifier and version from Settings on each call and keeps everything else in
 * file-level variables shared by the whole process. A focus change is stored and then passed to
 * the listeners. Quitting only raises a flag, which the loop has to poll.
 */
#include "engine/platform/Application.h"

#include <utility>
#include <vector>

#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

int gTargetFrameRate = -1;
bool gMultiTouch = true;
bool gFocused = true;
bool gQuit = false;
// Not rewound by reset(), so an id kept from before it cannot remove a listener added later.
std::size_t gNextListener = 1;
std::vector<std::pair<std::size_t, std::function<void(bool)>>> gFocusListeners;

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
    if (focused == gFocused) {
        return;
    }
    // Stored before the listeners run, so one that calls hasFocus() already sees the new value.
    gFocused = focused;
    // A listener may remove itself while it is told.
    auto listeners = gFocusListeners;
    // Because this walks a copy, a listener removed by an earlier one is still called this time,
    // and one added meanwhile first hears the next change.
    for (auto& [id, listener] : listeners) {
        listener(focused);
    }
}

std::size_t Application::addFocusListener(std::function<void(bool focused)> listener) {
    gFocusListeners.emplace_back(gNextListener, std::move(listener));
    return gNextListener++;
}

void Application::removeFocusListener(std::size_t id) {
    std::erase_if(gFocusListeners, [id](const auto& entry) { return entry.first == id; });
}

void Application::quit() {
    gQuit = true;
}

bool Application::quitRequested() {
    return gQuit;
}

void Application::reset() {
    // The frame rate and multi-touch requests survive a reset.
    gQuit = false;
    gFocused = true;
    gFocusListeners.clear();
}

}  // namespace glintmoor
