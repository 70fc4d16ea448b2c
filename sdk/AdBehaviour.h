#pragma once

#include <cstdint>
#include <string>

namespace glintmoor {

// How the ad-mediation stand-in behaves, read from the settings "ads.sdk.*": how long loads and
// start-up take, how often a load fills, and how often a shown ad goes wrong in each of the ways
// real networks do. A named preset ("ads.sdk.behaviour") sets the rates for one failure at a
// time, so a person can try each from the command line's environment.
struct AdBehaviour {
    float initSeconds = 0.5f;
    float loadSeconds = 1.5f;
    // Chance that a load fills.
    float fillRate = 1.0f;
    // Chances, per shown ad, of each failure; at most one applies to an ad.
    float displayFailRate = 0.0f;
    float neverCloseRate = 0.0f;
    float doubleRewardRate = 0.0f;
    float closeBeforeRewardRate = 0.0f;
    // How long a full-screen ad plays before its close button shows (and a rewarded one earns
    // its reward).
    float watchSeconds = 5.0f;
    // How long after the close button shows the simulated viewer presses it; negative: never,
    // someone (the person, a script) must.
    float autoCloseSeconds = 0.5f;
    std::uint32_t seed = 1;

    // The presets: "" or "normal", "alwaysFill", "neverFill", "failDisplay", "neverClose",
    // "doubleReward", "closeBeforeReward". False for an unknown name (the rates stay).
    bool applyPreset(const std::string& name);

    static AdBehaviour fromSettings();
};

}  // namespace glintmoor
