/*
 * Initializes analytics as the object wakes; a one-second timer set in start then loads the
 * "Loading" scene.
 */
#include "game/core/Splash.h"

#include "engine/core/Engine.h"
#include "sdk/ProgressionAnalyticsSdk.h"

namespace glintmoor {

void Splash::awake() {
    ProgressionAnalyticsSdk::instance().initialize();
}

void Splash::start() {
    attachTimer(loadingDelay, [] { Engine::current().scenes().loadScene("Loading"); });
}

}  // namespace glintmoor
