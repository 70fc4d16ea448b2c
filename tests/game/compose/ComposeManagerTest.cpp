/*
 * Checks how materials are drawn for the row, which hand two of them make, which hands a bonus
 * offers, and how a faulty catalogue is turned down. Most draws run on the small catalogue built
 * by withCatalogue, while the bonus and the texts use the shipped one through Instance(). The draw
 * depends on the saved level and on Random, so a test sets the level first and then seeds Random
 * before each draw. Results over many seeds are gathered in a set, which shows the possible
 * outcomes whatever seed gave them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/ContentLoader.h"
#include "game/core/AllHandConfig.h"
#include "game/core/ComposeManager.h"
#include "game/core/PrefManager.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

using S = HandSource;

// Drops the order and any repeats, so a test that cares about repeats compares the size with that
// of the list.
std::set<HandSource> asSet(const std::vector<HandSource>& list) {
    return {list.begin(), list.end()};
}

// A catalogue of the test's own: one hand at 0, three at 2, one at 4, none later.
ComposeManager withCatalogue() {
    std::string error;
    // DRAW uses the materials of FIRE the other way round, which lets the tests try one pair
    // listed twice. The order of the entries matters as well, because the first match wins.
    auto catalogue = AllHandConfig::parse(nlohmann::json::parse(R"({"handConfigs": [
        {"handType": "ICE", "mainSource": "RUBBER", "secondSource": "ICE", "unlockLevel": 0},
        {"handType": "FIRE", "mainSource": "WOOD", "secondSource": "FIRE", "unlockLevel": 2},
        {"handType": "HIDE", "mainSource": "HOLE", "secondSource": "POTION", "unlockLevel": 2},
        {"handType": "ZOOMIN", "mainSource": "IRON", "secondSource": "BATTERY", "unlockLevel": 4},
        {"handType": "DRAW", "mainSource": "FIRE", "secondSource": "WOOD", "unlockLevel": 4}]})"),
                                          error);
    EXPECT_TRUE(catalogue.has_value()) << error;
    ComposeManager manager;
    // If the parse failed, the manager gets an empty catalogue and the failure above has already
    // recorded the reason.
    manager.allHandConfig = catalogue.value_or(AllHandConfig{});
    return manager;
}

// Members are built in the order they are declared, so the fresh save is in place before the
// engine starts and outlives it.
class ComposeManagerTest : public ::testing::Test {
protected:
    FreshSave save;
    Engine engine;
};

TEST_F(ComposeManagerTest, AFreshGameLaysOutOnlyTheFirstHandsPairInEitherOrder) {
    ComposeManager manager = withCatalogue();
    std::set<std::vector<HandSource>> orders;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Random::seed(seed);
        orders.insert(manager.getComposeSource());
    }
    // Equality asks for two things: no other offer may turn up, and both orders must turn up
    // within the 20 seeds.
    EXPECT_EQ(orders,
              (std::set<std::vector<HandSource>>{{S::RUBBER, S::ICE}, {S::ICE, S::RUBBER}}));
    ASSERT_TRUE(manager.getCurrentUnlockHand().has_value());
    EXPECT_EQ(manager.getCurrentUnlockHand()->handType, HandType::ICE);
}

TEST_F(ComposeManagerTest, ANewHandComesWithEarlierOnesDrawnAtRandomAndTheSixthMaterialDropped) {
    ComposeManager manager = withCatalogue();
    // At 4 two hands unlock with four materials, and one earlier hand joins them: a new pair
    // makes six, and its second material is dropped; the earlier fire hand adds nothing new.
    PrefManager::setCurrentLevel(4);
    std::set<std::set<HandSource>> offers;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Random::seed(seed);
        std::vector<HandSource> sources = manager.getComposeSource();
        std::set<HandSource> got = asSet(sources);
        // The set has lost any repeats, so a smaller size than the list means that a material came
        // twice.
        ASSERT_EQ(got.size(), sources.size()) << "a material offered twice";
        for (HandSource forced : {S::IRON, S::BATTERY, S::WOOD, S::FIRE}) {
            EXPECT_TRUE(got.count(forced)) << HandSourceName(forced);
        }
        offers.insert(got);
    }
    // ZOOMIN and DRAW take four of the five places. ICE as the earlier hand adds RUBBER and loses
    // its second material, HIDE adds HOLE and loses POTION, and FIRE brings only wood and fire,
    // which are already there, so that offer stays at four.
    EXPECT_EQ(offers,
              (std::set<std::set<HandSource>>{{S::IRON, S::BATTERY, S::WOOD, S::FIRE, S::RUBBER},
                                              {S::IRON, S::BATTERY, S::WOOD, S::FIRE, S::HOLE},
                                              {S::IRON, S::BATTERY, S::WOOD, S::FIRE}}));
    EXPECT_EQ(manager.getCurrentUnlockHand()->handType, HandType::ZOOMIN) << "the first one wins";
}

TEST_F(ComposeManagerTest, PastTheLastUnlockThreeEarlierHandsAreDrawnAndNoneIsForced) {
    ComposeManager manager = withCatalogue();
    PrefManager::setCurrentLevel(9);
    std::set<std::set<HandSource>> offers;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        std::vector<HandSource> sources = manager.getComposeSource();
        // Three hands bring six materials, cut to five, unless FIRE and DRAW are both drawn. These
        // share wood and fire, so with a third hand they make 2 + 2 = 4.
        EXPECT_LE(sources.size(), 5u);
        EXPECT_GE(sources.size(), 4u);
        offers.insert(asSet(sources));
    }
    EXPECT_GT(offers.size(), 2u) << "the draw never varied";
    EXPECT_FALSE(manager.getCurrentUnlockHand().has_value());
}

TEST_F(ComposeManagerTest, PairsPartnersAndResults) {
    ComposeManager manager = withCatalogue();
    // FIRE and WOOD are listed twice: the first entry is always what they make.
    for (const auto& pair : {std::vector<HandSource>{S::WOOD, S::FIRE}, {S::FIRE, S::WOOD}}) {
        auto result = manager.getComposeResult(pair);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->handType, HandType::FIRE);
    }
    EXPECT_FALSE(manager.getComposeResult({S::RUBBER, S::FIRE}).has_value());
    // Each entry that holds the material adds its partner, from either side of the pair, and
    // repeats are kept: FIRE and DRAW both give fire for wood.
    EXPECT_EQ(manager.getMatchingSource(S::WOOD), (std::vector<HandSource>{S::FIRE, S::FIRE}));
    EXPECT_EQ(manager.getMatchingSource(S::RUBBER), (std::vector<HandSource>{S::ICE}));

    ComposeManager few = withCatalogue();
    // Only the first entry, ICE, is left, so HOLE belongs to no hand and has no partner.
    few.allHandConfig.handConfigs.resize(1);
    EXPECT_TRUE(few.getMatchingSource(S::HOLE).empty());
    EXPECT_TRUE(ComposeManager().getComposeSource().empty()) << "an empty catalogue offers nothing";
}

TEST_F(ComposeManagerTest, TheBonusOffersIceAndTheHandsThePlayerHasMetEachOnce) {
    // The shipped catalogue lists ICE with more than one pair: still one choice.
    ComposeManager& shipped = ComposeManager::Instance();
    Random::seed(3);
    // The save is fresh, so ICE is on offer without having been marked as met.
    EXPECT_EQ(shipped.getHandForBonus(), (std::vector<HandType>{HandType::ICE}));

    PrefManager::setHandDescShowed("FIRE");
    PrefManager::setHandDescShowed("HIDE");
    PrefManager::setHandDescShowed("ZOOMIN");
    std::set<std::vector<HandType>> offers;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Random::seed(seed);
        std::vector<HandType> offer = shipped.getHandForBonus();
        // ICE and the three hands marked above make four candidates, of which an offer holds three
        // different ones.
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(std::set<HandType>(offer.begin(), offer.end()).size(), 3u);
        offers.insert(offer);
    }
    // The offers are kept as lists, so a different order counts as a different offer here.
    EXPECT_GT(offers.size(), 1u);
}

TEST_F(ComposeManagerTest, ABrokenCatalogueIsRefusedNamingTheEntry) {
    struct Case {
        const char* document;
        const char* message;
    };
    // Each document is well-formed JSON, so it is the catalogue's own rules that refuse it. Names
    // must match in case, as "ice" shows, the two materials must differ, and a level cannot be
    // negative. In the last case the first three entries fill level 3, so the error names the
    // fourth, index 3.
    const Case cases[] = {
        {R"([])", "handConfigs"},
        {R"({"handConfigs": [{"handType": "ICE", "mainSource": "GLASS", "secondSource": "ICE",
             "unlockLevel": 0}]})",
         "handConfigs[0]: \"mainSource\": \"GLASS\" is no member"},
        {R"({"handConfigs": [{"handType": "ice", "mainSource": "ICE", "secondSource": "WOOD",
             "unlockLevel": 0}]})",
         "\"handType\": \"ice\""},
        {R"({"handConfigs": [{"handType": "ICE", "mainSource": "ICE", "secondSource": "ICE",
             "unlockLevel": 0}]})",
         "both materials are ICE"},
        {R"({"handConfigs": [{"handType": "ICE", "mainSource": "ICE", "secondSource": "WOOD",
             "unlockLevel": -1}]})",
         "\"unlockLevel\""},
        {R"({"handConfigs": [
             {"handType": "ICE", "mainSource": "ICE", "secondSource": "WOOD", "unlockLevel": 3},
             {"handType": "ICE", "mainSource": "ICE", "secondSource": "IRON", "unlockLevel": 3},
             {"handType": "ICE", "mainSource": "ICE", "secondSource": "FIRE", "unlockLevel": 3},
             {"handType": "ICE", "mainSource": "ICE", "secondSource": "HOLE", "unlockLevel": 3}]})",
         "handConfigs[3]: more than 3 hands unlock at level 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        std::string error;
        EXPECT_FALSE(AllHandConfig::parse(nlohmann::json::parse(c.document), error).has_value());
        // Only a part of the message is looked for, so its wording may grow around the entry and
        // field names.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ComposeManagerTest, ABrokenCatalogueFileIsLoggedWithItsNameAndOffersNothing) {
    ContentOverlay overlay;
    ScopedEnv content("GLINTMOOR_CONTENT_DIR", overlay.root());
    // A catalogue cached by an earlier test would hide the file written below. The second call, at
    // the end, keeps this broken one from reaching the tests that follow.
    ContentLoader::clearCache();
    overlay.write("HandConfig/HandsConfig.json",
                  R"({"handConfigs": [{"handType": "ICE", "mainSource": "RUBBER"}]})");
    LogCapture log;
    ComposeManager manager;
    manager.init();
    EXPECT_TRUE(manager.allHandConfig.handConfigs.empty());
    EXPECT_TRUE(manager.getComposeSource().empty());
    EXPECT_TRUE(log.contains("HandConfig/HandsConfig.json: handConfigs[0]")) << log.joined();
    ContentLoader::clearCache();
}

TEST_F(ComposeManagerTest, EveryHandAndMaterialHasItsEnglishText) {
    ComposeManager& manager = ComposeManager::Instance();
    // The upper bounds here and below are written by hand, so a material or hand added to the
    // enums is covered only once they are raised. They must not go past the last member, since the
    // result of the conversion is dereferenced unchecked.
    for (int i = 0; i <= 7; ++i) {
        const HandSource source = *HandSourceFromInt(i);
        EXPECT_FALSE(manager.getSourceDesc(source).empty()) << HandSourceName(source);
    }
    for (int i = 0; i <= 4; ++i) {
        const HandType type = *HandTypeFromInt(i);
        EXPECT_FALSE(manager.getHandDesc(type).empty()) << HandTypeName(type);
        EXPECT_FALSE(manager.getHandDesc2(type).empty()) << HandTypeName(type);
    }
    EXPECT_EQ(manager.getSourceDesc(S::RUBBER), "Rubber Glove");
    // The player's text need not follow the enum name: ZOOMIN is shown as the Shrink Hand.
    EXPECT_EQ(manager.getHandDesc(HandType::ZOOMIN), "Shrink Hand");
}

}  // namespace
}  // namespace glintmoor
