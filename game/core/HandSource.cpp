/*
 * Converts hand materials to and from their names and numbers. Every conversion scans the one
 * table below, so a new enum member needs a row there before any of them knows it.
 */
#include "game/core/HandSource.h"

#include <array>
#include <cassert>
#include <utility>

namespace glintmoor {
namespace {

// Rows follow the enum's declaration order, which HandSourceMembers passes on as it stands.
constexpr std::array<std::pair<HandSource, std::string_view>, 8> kNames{{
    {HandSource::IRON, "IRON"},
    {HandSource::WOOD, "WOOD"},
    {HandSource::RUBBER, "RUBBER"},
    {HandSource::ICE, "ICE"},
    {HandSource::BATTERY, "BATTERY"},
    {HandSource::POTION, "POTION"},
    {HandSource::FIRE, "FIRE"},
    {HandSource::HOLE, "HOLE"},
}};

}  // namespace

std::string HandSourceName(HandSource source) {
    for (const auto& [value, name] : kNames) {
        if (value == source) {
            return std::string(name);
        }
    }
    // With NDEBUG defined the assert is gone, and an unlisted value yields an empty name.
    assert(false && "HandSource value outside the enumeration");
    return {};
}

std::optional<HandSource> HandSourceFromName(std::string_view name) {
    for (const auto& [value, memberName] : kNames) {
        if (memberName == name) {
            return value;
        }
    }
    return std::nullopt;
}

// Checks a raw number before it becomes an enum value: 4 gives BATTERY, while 8 or -1 gives
// nullopt.
std::optional<HandSource> HandSourceFromInt(int value) {
    for (const auto& entry : kNames) {
        if (static_cast<int>(entry.first) == value) {
            return entry.first;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, HandSource>> HandSourceMembers() {
    std::vector<std::pair<std::string, HandSource>> members;
    for (const auto& [value, name] : kNames) {
        members.emplace_back(std::string(name), value);
    }
    return members;
}

}  // namespace glintmoor
