/*
 * Pins the HandSource enumerators to their numbers 0 to 7 and their spelling, and checks the
 * conversions in both directions. Lookups that fail must give an empty optional rather than a
 * default member.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/HandSource.h"

namespace glintmoor {
namespace {

// The saved "sourceShowed" list and the material pictures use these names.
TEST(HandSourceTest, NamesAndNumbersAsDeclared) {
    const std::vector<std::pair<HandSource, std::string>> members = {
        {HandSource::IRON, "IRON"},       {HandSource::WOOD, "WOOD"},
        {HandSource::RUBBER, "RUBBER"},   {HandSource::ICE, "ICE"},
        {HandSource::BATTERY, "BATTERY"}, {HandSource::POTION, "POTION"},
        {HandSource::FIRE, "FIRE"},       {HandSource::HOLE, "HOLE"},
    };
    // The index is the expected number, so the table has to stay in declaration order.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [source, name] = members[i];
        EXPECT_EQ(static_cast<int>(source), static_cast<int>(i));
        EXPECT_EQ(HandSourceName(source), name);
        EXPECT_EQ(HandSourceFromName(name), source);
        EXPECT_EQ(HandSourceFromInt(static_cast<int>(i)), source);
    }
}

TEST(HandSourceTest, UnknownNamesAndNumbersAreNone) {
    for (const char* name : {"", "wood", "Rubber", "STONE", "3"}) {
        EXPECT_EQ(HandSourceFromName(name), std::nullopt) << name;
    }
    // The two values lie just outside the valid range of 0 to 7.
    for (int value : {-1, 8}) {
        EXPECT_EQ(HandSourceFromInt(value), std::nullopt) << value;
    }
}

}  // namespace
}  // namespace glintmoor
