#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/services/ads/AdsManager.h"
#include "sdk/AdMediationSdk.h"

namespace glintmoor {

// Runs frames of the current engine until `done` holds, at most `limit` frames; false if it
// never did.
inline bool runUntil(const std::function<bool()>& done, int limit = 60 * 120) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        Engine::current().runFrames(1);
    }
    return done();
}

// Starts the ad SDK if nobody has and waits for a rewarded video to be ready.
inline bool readyRewardedVideo() {
    AdMediationSdk& sdk = AdMediationSdk::instance();
    if (!sdk.isInitializeCalled()) {
        sdk.setSdkKey("test-key");
        sdk.initialize();
    }
    if (!runUntil([&] { return sdk.isInitialized(); })) {
        return false;
    }
    AdsManager& ads = AdsManager::Instance();
    return runUntil([&] {
        ads.loadRewardVideo();
        return ads.isRewardVideoReady();
    });
}

// A rewarded video from `from` watched to its end through the SDK stand-in, and the frame after
// its close notification has been handled.
inline void watchRewardedVideo(const std::string& from) {
    ASSERT_TRUE(readyRewardedVideo());
    AdsManager& ads = AdsManager::Instance();
    ASSERT_TRUE(ads.showRewardVideo(from));
    AdMediationSdk& sdk = AdMediationSdk::instance();
    // The viewer presses the close once it shows, whatever the settings' viewer would do.
    ASSERT_TRUE(runUntil([&] {
        return sdk.showing() &&
               Engine::current().realtimeSinceStartup() >= sdk.showing()->watchedAt + 0.1;
    }));
    sdk.closeAd();
    ASSERT_TRUE(runUntil([&] { return !ads.isAdShowing(); }));
}

}  // namespace glintmoor
