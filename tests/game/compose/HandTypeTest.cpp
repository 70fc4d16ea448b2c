/*
 * Pins the HandType enumerators to the numbers 0 to 4 and to their exact spelling, with
 * conversions checked both ways. Unknown input has to come back as an empty optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/HandType.h"

namespace glintmoor {
namespace {

// Stored keys and resource paths depend on these exact names and numbers.
TEST(HandTypeTest, NamesAndNumbersAsDeclared) {
    const std::vector<std::pair<HandType, std::string>> members = {
        {HandType::ICE, "ICE"},   {HandType::DRAW, "DRAW"},     {HandType::HIDE, "HIDE"},
        {HandType::FIRE, "FIRE"}, {HandType::ZOOMIN, "ZOOMIN"},
    };
    // The table position serves as the expected number, so reordering rows breaks the test.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [type, name] = members[i];
        EXPECT_EQ(static_cast<int>(type), static_cast<int>(i));
        EXPECT_EQ(HandTypeName(type), name);
        EXPECT_EQ(HandTypeFromName(name), type);
        EXPECT_EQ(HandTypeFromInt(static_cast<int>(i)), type);
    }
}

TEST(HandTypeTest, UnknownNamesAndNumbersAreNone) {
    // Matching is exact: case, a trailing space and a digit string each make the lookup fail.
    for (const char* name : {"", "ice", "Ice", "ICE ", "MOVE", "0"}) {
        EXPECT_EQ(HandTypeFromName(name), std::nullopt) << name;
    }
    for (int value : {-1, 5, 100}) {
        EXPECT_EQ(HandTypeFromInt(value), std::nullopt) << value;
    }
}

}  // namespace
}  // namespace glintmoor
