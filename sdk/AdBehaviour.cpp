/*
 * Builds the ad simulation's tuning from the settings and lets a named preset override some of it.
 * fromSettings starts from the struct's defaults, replaces those the settings give, and applies
 * the preset last, so the preset wins for the rates it touches.
 */
#include "sdk/AdBehaviour.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace glintmoor {

bool AdBehaviour::applyPreset(const std::string& name) {
    if (name.empty() || name == "normal") {
        return true;
    }
    // A preset writes only its own rates. "neverFill" sets fillRate to 0 and leaves a
    // displayFailRate of 0.2 from the settings at 0.2, while "alwaysFill" also clears the four
    // failure rates.
    if (name == "alwaysFill") {
        fillRate = 1.0f;
        displayFailRate = neverCloseRate = doubleRewardRate = closeBeforeRewardRate = 0.0f;
    } else if (name == "neverFill") {
        fillRate = 0.0f;
    } else if (name == "failDisplay") {
        displayFailRate = 1.0f;
    } else if (name == "neverClose") {
        neverCloseRate = 1.0f;
    } else if (name == "doubleReward") {
        doubleRewardRate = 1.0f;
    } else if (name == "closeBeforeReward") {
        closeBeforeRewardRate = 1.0f;
    } else {
        return false;
    }
    return true;
}

AdBehaviour AdBehaviour::fromSettings() {
    const Settings& s = Settings::instance();
    AdBehaviour b;
    // The field's current value is passed as the fallback, so the defaults are kept in the struct
    // alone.
    b.initSeconds = s.getFloat("ads.sdk.initSeconds", b.initSeconds);
    b.loadSeconds = s.getFloat("ads.sdk.loadSeconds", b.loadSeconds);
    b.fillRate = s.getFloat("ads.sdk.fillRate", b.fillRate);
    b.displayFailRate = s.getFloat("ads.sdk.displayFailRate", b.displayFailRate);
    b.neverCloseRate = s.getFloat("ads.sdk.neverCloseRate", b.neverCloseRate);
    b.doubleRewardRate = s.getFloat("ads.sdk.doubleRewardRate", b.doubleRewardRate);
    b.closeBeforeRewardRate = s.getFloat("ads.sdk.closeBeforeRewardRate", b.closeBeforeRewardRate);
    b.watchSeconds = s.getFloat("ads.sdk.watchSeconds", b.watchSeconds);
    b.autoCloseSeconds = s.getFloat("ads.sdk.autoCloseSeconds", b.autoCloseSeconds);
    b.seed = static_cast<std::uint32_t>(s.getInt("ads.sdk.seed", static_cast<int>(b.seed)));
    std::string preset = s.getString("ads.sdk.behaviour");
    if (!b.applyPreset(preset)) {
        Log::error("ads sdk: unknown behaviour \"" + preset + "\"; the rates apply as set");
    }
    return b;
}

}  // namespace glintmoor
