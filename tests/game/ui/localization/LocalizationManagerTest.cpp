#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ui/localization/LocalizationManager.h"

namespace glintmoor {
namespace {

TEST(LocalizationManagerTest, ATableSplitsKeysAndValuesByTheFirstTwoBars) {
    std::string error;
    auto table = LocalizationManager::parseTable(
        "a|one\r\n\r\nb|two^lines\rc|kept|dropped\nd|\n|empty key", error);
    ASSERT_TRUE(table.has_value()) << error;
    EXPECT_EQ(*table,
              (std::map<std::string, std::string>{
                  {"a", "one"}, {"b", "two\nlines"}, {"c", "kept"}, {"d", ""}, {"", "empty key"}}));
}

TEST(LocalizationManagerTest, ALineWithoutABarOrARepeatedKeyRefusesTheTable) {
    std::string error;
    EXPECT_FALSE(LocalizationManager::parseTable("a|1\n\nno bar here", error).has_value());
    EXPECT_EQ(error, "line 3 has no \"|\"");
    EXPECT_FALSE(LocalizationManager::parseTable("a|1\r\nb|2\r\na|3", error).has_value());
    EXPECT_EQ(error, "line 3 repeats the key \"a\"");
}

TEST(LocalizationManagerTest, AMissingKeyIsTheEmptyText) {
    EXPECT_EQ(LocalizationManager::Instance().getLocalizeString("no such key"), "");
    EXPECT_EQ(LocalizationManager::Instance().getLocalizeString("sourceDesc_Ice"), "Ice");
}

}  // namespace
}  // namespace glintmoor
