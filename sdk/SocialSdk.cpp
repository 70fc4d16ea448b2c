/*
 * Records the start and the activation of the social SDK in the shared AnalyticsLog, with a flag
 * for each stage of starting up.
 */
#include "sdk/SocialSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/LaterFrame.h"

namespace glintmoor {

SocialSdk& SocialSdk::instance() {
    return Engine::current().service<SocialSdk>();
}

void SocialSdk::init(std::function<void()> onInitialized) {
    if (initCalled_) {
        Log::warning("social: init called again; ignored");
        return;
    }
    initCalled_ = true;
    AnalyticsLog::instance().append(kSdk, "init", "");
    LaterFrame::post([this, onInitialized = std::move(onInitialized)] {
        // Set before the callback, so the callback may call activateApp() itself.
        initialized_ = true;
        if (onInitialized) {
            onInitialized();
        }
    });
}

void SocialSdk::activateApp() {
    // The call to init() alone is not enough: until its posted action has run, activation is still
    // refused.
    if (!initialized_) {
        Log::error("social: activateApp before the SDK is initialised; refused");
        return;
    }
    AnalyticsLog::instance().append(kSdk, "activateApp", "");
}

}  // namespace glintmoor
