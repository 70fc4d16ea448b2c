#include "engine/platform/Application.h"

#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

int gTargetFrameRate = -1;
bool gMultiTouch = true;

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

}  // namespace glintmoor
