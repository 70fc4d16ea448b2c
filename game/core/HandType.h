#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glintmoor {

// The super power a hand carries. Stored keys and resource paths spell a hand type by its member
// name ("smallLevel_ICE", "Hand/HandFIRE"); only the level list resource uses the numbers.
enum class HandType : std::int32_t {
    ICE = 0,
    DRAW = 1,
    HIDE = 2,
    FIRE = 3,
    ZOOMIN = 4,
};

// The member name exactly as declared ("ICE", "ZOOMIN").
std::string HandTypeName(HandType type);
// Case-sensitive: "ice" is no hand type.
std::optional<HandType> HandTypeFromName(std::string_view name);
std::optional<HandType> HandTypeFromInt(int value);

}  // namespace glintmoor
