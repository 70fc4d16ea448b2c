#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/core/HandConfig.h"

namespace glintmoor {

// The authored catalogue of hands, in its authored order: where several entries match a rule,
// the first one wins.
struct AllHandConfig {
    static constexpr const char* resourcePath = "HandConfig/HandsConfig";
    // The home screen has five slots, so at most three hands may unlock together (three pairs
    // give at most six materials, and the sixth is dropped).
    static constexpr int maxEntriesPerUnlockLevel = 3;

    std::vector<HandConfig> handConfigs;

    // {"handConfigs": [{"handType": "ICE", "mainSource": "RUBBER", "secondSource": "ICE",
    // "unlockLevel": 0}, ...]}, hand types and materials by member name. A document that breaks
    // any rule is refused as a whole: nullopt, with `error` naming the entry and the rule.
    static std::optional<AllHandConfig> parse(const nlohmann::json& document, std::string& error);
    // The catalogue at `resourcePath`; an empty one, with the file and the fault logged, when it
    // is missing or broken.
    static AllHandConfig load();
};

}  // namespace glintmoor
