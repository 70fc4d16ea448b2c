/*
 * Converts hand types to and from their names and numbers by scanning one shared table. A new enum
 * member needs a row there, or its name and number are both refused.
 */
#include "game/core/HandType.h"

#include <array>
#include <cassert>
#include <utility>

namespace glintmoor {
namespace {

constexpr std::array<std::pair<HandType, std::string_view>, 5> kHandTypeNames{{
    {HandType::ICE, "ICE"},
    {HandType::DRAW, "DRAW"},
    {HandType::HIDE, "HIDE"},
    {HandType::FIRE, "FIRE"},
    {HandType::ZOOMIN, "ZOOMIN"},
}};

}  // namespace

std::string HandTypeName(HandType type) {
    for (const auto& [value, name] : kHandTypeNames) {
        if (value == type) {
            return std::string(name);
        }
    }
    // Reached only by a value without a row; where asserts are compiled out, the caller gets an
    // empty name.
    assert(false && "HandType value outside the enumeration");
    return {};
}

std::optional<HandType> HandTypeFromName(std::string_view name) {
    for (const auto& [value, memberName] : kHandTypeNames) {
        if (memberName == name) {
            return value;
        }
    }
    return std::nullopt;
}

// LevelData::parse relies on this to refuse unknown numbers: 3 gives FIRE, 5 gives nullopt.
std::optional<HandType> HandTypeFromInt(int value) {
    for (const auto& entry : kHandTypeNames) {
        if (static_cast<int>(entry.first) == value) {
            return entry.first;
        }
    }
    return std::nullopt;
}

}  // namespace glintmoor
