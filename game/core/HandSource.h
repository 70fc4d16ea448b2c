#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glintmoor {

// The materials a hand is composed from. Like HandType, a material enters stored keys and
// resource paths by its member name, never by its number.
enum class HandSource : std::int32_t {
    IRON = 0,
    WOOD = 1,
    RUBBER = 2,
    ICE = 3,
    BATTERY = 4,
    POTION = 5,
    FIRE = 6,
    HOLE = 7,
};

// The member name exactly as declared ("RUBBER", "BATTERY").
std::string HandSourceName(HandSource source);
// Case-sensitive: "wood" is no material.
std::optional<HandSource> HandSourceFromName(std::string_view name);
// Every member with its name, in declaration order: the one name table, which content's
// EnumTable<HandSource> is filled from.
std::vector<std::pair<std::string, HandSource>> HandSourceMembers();
std::optional<HandSource> HandSourceFromInt(int value);

}  // namespace glintmoor
