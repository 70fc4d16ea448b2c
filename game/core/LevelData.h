#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/HandType.h"

namespace glintmoor {

// One line of the level list resource: a level scene's number and the hand types it is
// playable with. Example line: {"level":12,"handTypes":[0,3]}.
class LevelData {
public:
    int level = 0;
    std::vector<HandType> handTypes;

    // Reads one line. Members other than "level" and "handTypes" are ignored; anything else
    // amiss (bad JSON, a missing or wrong-typed member, a number that is no hand type) gives
    // nullopt and, in `reason`, a sentence saying what.
    static std::optional<LevelData> parse(std::string_view line, std::string& reason);
};

}  // namespace glintmoor
