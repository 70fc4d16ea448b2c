/*
 * Checks how a JSON document becomes a RemoteConfig record and how that record is then shared.
 * parse starts from built-in defaults, overlays the members it finds and returns an empty
 * optional, with a log line, if anything is malformed. The order getters fill in a built-in list
 * when none was given, and toJson serves throughout as the way to compare whole records. The last
 * test replaces the session's shared instance while an earlier reader still holds the old one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/RemoteConfig.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

using Ints = std::vector<int>;
using Strings = std::vector<std::string>;

// The test's own copy of the default level order, so an accidental edit to the list in the game
// shows up. It holds 44 different numbers between 1 and 46; 25 and 30 do not occur.
const Ints kBuiltInLevelOrder = {1,  15, 7,  8,  12, 23, 36, 20, 28, 5,  37, 33, 2,  3,  21,
                                 26, 39, 42, 34, 31, 35, 10, 17, 18, 19, 41, 6,  4,  24, 40,
                                 22, 9,  29, 43, 45, 46, 44, 16, 38, 27, 13, 32, 11, 14};

// The record every reader uses is the session's: each test's engine starts a fresh one.
class RemoteConfigTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(RemoteConfigTest, EmptyDocumentGivesTheBuiltInRecord) {
    std::optional<RemoteConfig> c = RemoteConfig::parse("{}");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->is_interstitial_open, 1);
    EXPECT_EQ(c->is_rewardvideo_open, 1);
    EXPECT_EQ(c->interstitial_level_interval, 2);
    EXPECT_EQ(c->interstitial_level_show, 2);
    EXPECT_EQ(c->interstitial_time_interval, 30.0f);
    EXPECT_EQ(c->is_banner_open, 1);
    EXPECT_EQ(c->banner_show_level, 2);
    EXPECT_EQ(c->is_native_open, 0);
    EXPECT_EQ(c->ads_show_event_count, 3);
    EXPECT_EQ(c->ads_show_event2_count, 5);
    EXPECT_EQ(c->smallLevelCount, 2);
    EXPECT_EQ(c->zhuce_level_count, 3);
    EXPECT_EQ(c->source_dialog, 1);
    // parse leaves absent lists unset and does not fill in the built-in order; that happens only
    // when an order getter is called. shimingCity differs in having a default entry.
    EXPECT_FALSE(c->levelOrder);
    EXPECT_FALSE(c->bonusOrder);
    EXPECT_FALSE(c->fangjia);
    EXPECT_EQ(c->shimingCity, Strings{"110000"});
    EXPECT_EQ(c->isForceShiming, 1);
    // Comparing the serialized forms also covers a field that the list above might lack, provided
    // toJson writes it.
    EXPECT_EQ(c->toJson(), RemoteConfig().toJson());
}

TEST_F(RemoteConfigTest, PartialDocumentChangesOnlyItsMembers) {
    // Unknown members are skipped whatever their type, including a nested object, so a server can
    // add settings without older readers rejecting the document.
    std::optional<RemoteConfig> c =
        RemoteConfig::parse(R"({"smallLevelCount":3,"someFutureSwitch":"on","nested":{"a":1}})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->smallLevelCount, 3);
    RemoteConfig expected;
    expected.smallLevelCount = 3;
    EXPECT_EQ(c->toJson(), expected.toJson());
}

// Every member name must match its field, or a server value is silently dropped.
TEST_F(RemoteConfigTest, EveryMemberReachesItsField) {
    // Each value differs from its default, so a member whose name failed to match would leave the
    // default behind and fail its check. Keep that property when adding a field.
    const std::string document = R"({
        "is_interstitial_open": 0, "is_rewardvideo_open": 0, "interstitial_level_interval": 4,
        "interstitial_level_show": 6, "interstitial_time_interval": 12.5, "is_banner_open": 0,
        "banner_show_level": 8, "is_native_open": 1, "ads_show_event_count": 9,
        "ads_show_event2_count": 11, "smallLevelCount": 3, "zhuce_level_count": 7,
        "source_dialog": 0, "levelOrder": [3, 1, 3], "bonusOrder": [2],
        "fangjia": ["2026-01-01", "2026-02-17"], "shimingCity": [], "isForceShiming": 0
    })";
    std::optional<RemoteConfig> c = RemoteConfig::parse(document);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->is_interstitial_open, 0);
    EXPECT_EQ(c->is_rewardvideo_open, 0);
    EXPECT_EQ(c->interstitial_level_interval, 4);
    EXPECT_EQ(c->interstitial_level_show, 6);
    EXPECT_EQ(c->interstitial_time_interval, 12.5f);
    EXPECT_EQ(c->is_banner_open, 0);
    EXPECT_EQ(c->banner_show_level, 8);
    EXPECT_EQ(c->is_native_open, 1);
    EXPECT_EQ(c->ads_show_event_count, 9);
    EXPECT_EQ(c->ads_show_event2_count, 11);
    EXPECT_EQ(c->smallLevelCount, 3);
    EXPECT_EQ(c->zhuce_level_count, 7);
    EXPECT_EQ(c->source_dialog, 0);
    EXPECT_EQ(c->levelOrder, (Ints{3, 1, 3}));
    EXPECT_EQ(c->bonusOrder, Ints{2});
    EXPECT_EQ(c->fangjia, (Strings{"2026-01-01", "2026-02-17"}));
    // An empty array is a list with no entries, not an unset one: it replaces the default city,
    // and comparing an unset optional with Strings{} would fail.
    EXPECT_EQ(c->shimingCity, Strings{});
    EXPECT_EQ(c->isForceShiming, 0);

    // The cache will store toJson(); reading it back must give the same record.
    std::optional<RemoteConfig> again = RemoteConfig::parse(c->toJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJson(), c->toJson());
    EXPECT_EQ(again->levelOrder, c->levelOrder);
    EXPECT_EQ(again->fangjia, c->fangjia);
}

TEST_F(RemoteConfigTest, AcceptsTheEdgesOfEachType) {
    // Covers both ends of the 32-bit range, a whole number for a float field, and null for two
    // lists. The null clears shimingCity although it has a default, whereas null for a number is
    // rejected in the next test.
    std::optional<RemoteConfig> c = RemoteConfig::parse(
        R"({"smallLevelCount":2147483647,"banner_show_level":-2147483648,)"
        R"("interstitial_time_interval":45,"fangjia":null,"shimingCity":null})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->smallLevelCount, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negated literal
    // would have a wider type.
    EXPECT_EQ(c->banner_show_level, -2147483647 - 1);
    EXPECT_EQ(c->interstitial_time_interval, 45.0f);
    EXPECT_FALSE(c->fangjia);
    EXPECT_FALSE(c->shimingCity);
}

TEST_F(RemoteConfigTest, BadDocumentsAreRejectedWhole) {
    struct Case {
        std::string document;
        std::string logged;  // what the log line must name
    };
    // Groups the ways to fail: broken syntax, a root that is not an object, a wrong type, a value
    // out of range. 3.0 is refused for an integer field although its value is whole. 1e400 is too
    // big even for a double and fails as a number, while 1e39 fits a double but exceeds the float
    // limit of about 3.4e38. Array errors name the zero-based element, so in [1,2.5] the culprit
    // is levelOrder[1].
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"smallLevelCount\":3", "not valid JSON"},
        {"smallLevelCount=3", "not valid JSON"},
        // A document from the network is as hostile as any file.
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 128"},
        {R"({"smallLevelCount":1e400})", "number out of range"},
        {"[1,2]", "not a JSON object"},
        {"3", "not a JSON object"},
        {"null", "not a JSON object"},
        {R"({"smallLevelCount":"3"})", "\"smallLevelCount\""},
        {R"({"smallLevelCount":3.5})", "\"smallLevelCount\""},
        {R"({"smallLevelCount":3.0})", "\"smallLevelCount\""},
        {R"({"smallLevelCount":true})", "\"smallLevelCount\""},
        {R"({"smallLevelCount":null})", "\"smallLevelCount\""},
        {R"({"smallLevelCount":2147483648})", "32-bit"},
        {R"({"banner_show_level":-2147483649})", "32-bit"},
        {R"({"interstitial_time_interval":"30"})", "\"interstitial_time_interval\""},
        {R"({"interstitial_time_interval":1e39})", "32-bit float"},
        {R"({"levelOrder":"1.2.3"})", "\"levelOrder\""},
        {R"({"levelOrder":[1,2.5]})", "\"levelOrder[1]\""},
        {R"({"bonusOrder":[1,"2"]})", "\"bonusOrder[1]\""},
        {R"({"bonusOrder":{"0":1}})", "\"bonusOrder\""},
        {R"({"fangjia":[20260101]})", "\"fangjia[0]\""},
        {R"({"shimingCity":"110000"})", "\"shimingCity\""},
        {R"({"isForceShiming":"1"})", "\"isForceShiming\""},
        // Good members before the bad one do not survive it.
        {R"({"smallLevelCount":5,"levelOrder":[1],"source_dialog":[0]})", "\"source_dialog\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // A new capture for each case, so a line logged by an earlier document cannot satisfy this
        // one's check.
        LogCapture log;
        EXPECT_FALSE(RemoteConfig::parse(c.document).has_value());
        EXPECT_TRUE(log.contains(c.logged)) << log.joined();
    }
}

TEST_F(RemoteConfigTest, EmptyOrMissingOrderGivesWayToTheBuiltInOne) {
    // An empty array is handled like a missing member: the getter falls back to the built-in order
    // and saves it into the field, so calling it changes what the record holds.
    std::optional<RemoteConfig> c = RemoteConfig::parse(R"({"levelOrder":[]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getLevelOrder(), kBuiltInLevelOrder);
    EXPECT_EQ(c->getLevelOrder().size(), 44u);
    // Stored into the record from then on.
    EXPECT_EQ(c->levelOrder, kBuiltInLevelOrder);

    RemoteConfig fresh;
    const Ints first = fresh.getBonusOrder();
    EXPECT_EQ(first, (Ints{1, 2, 3, 4, 5}));
    EXPECT_EQ(fresh.getBonusOrder(), first);
    EXPECT_EQ(fresh.bonusOrder, first);
}

TEST_F(RemoteConfigTest, GivenOrderIsUsedAsItStands) {
    // Repeats and their order survive, and the list is neither merged with the built-in one nor
    // padded to its length.
    std::optional<RemoteConfig> c =
        RemoteConfig::parse(R"({"levelOrder":[9,9,2],"bonusOrder":[4]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getLevelOrder(), (Ints{9, 9, 2}));
    EXPECT_EQ(c->getBonusOrder(), Ints{4});
}

TEST_F(RemoteConfigTest, InstanceStaysUntilReplacedAndOldReadersKeepTheirs) {
    std::shared_ptr<RemoteConfig> first = RemoteConfig::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(RemoteConfig::Instance(), first);

    // Replacing the instance swaps the shared pointer and leaves the old record unmodified. first
    // keeps that record alive and still reads 2, so code that needs current values has to call
    // Instance() again instead of holding on to a pointer.
    auto replacement = std::make_shared<RemoteConfig>();
    replacement->smallLevelCount = 4;
    RemoteConfig::setInstance(replacement);
    EXPECT_EQ(RemoteConfig::Instance()->smallLevelCount, 4);
    EXPECT_EQ(first->smallLevelCount, 2);
}

}  // namespace
}  // namespace glintmoor
