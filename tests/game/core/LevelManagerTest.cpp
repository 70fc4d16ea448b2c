/*
 * Tests how LevelManager turns a level list text into play lists per hand type and picks the next
 * scene from them. A test sets the remote orders before init(), which works them into levelInfo
 * and bonusInfo; goToLevel() and goToBonus() then combine those lists with the counters kept in
 * PrefManager. No real scene is loaded for this: a request is read back from the cover that took
 * it, or from the recorded scene loads. Other tests cover when a bonus is offered and how init()
 * reads the list from the content folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/GameSession.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "tests/LogCapture.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

using Ints = std::vector<int>;
using Lists = std::map<HandType, std::vector<int>>;

class LevelManagerTest : public ::testing::Test {
protected:
    // An order given as nullopt stands for a remote configuration without one, which sends
    // LevelManager to its built-in order.
    static void useOrders(std::optional<Ints> levelOrder, std::optional<Ints> bonusOrder) {
        auto config = std::make_shared<RemoteConfig>();
        config->levelOrder = std::move(levelOrder);
        config->bonusOrder = std::move(bonusOrder);
        RemoteConfig::setInstance(config);
    }

    // Runs a frame and gives the loads asked of the two covers the persistent object carries, as
    // "big NAME" or "light NAME" (no cover animation runs here, so each is made ready for the
    // next request), and any scene loaded past them.
    std::vector<std::string> requestedAfterFrame() {
        engine.tick(1.0f / 60.0f);
        // Emptying the record makes a call report only what was asked since the last one. Direct
        // scene loads come first, then the big cover, then the light one, so a result with a
        // single entry also proves that nothing else was asked.
        std::vector<std::string> names = std::exchange(scenes.names, {});
        // Generic because the two covers are separate types. Null is allowed, since a test may
        // have destroyed one of them.
        auto take = [&names](auto* cover, const char* kind) {
            if (cover != nullptr && cover->isAnimating) {
                names.push_back(std::string(kind) + " " + cover->sceneName);
                cover->isAnimating = false;
            }
        };
        take(SceneAnimCoverManager::Instance(), "big");
        take(SceneAnimCoverManager2::Instance(), "light");
        return names;
    }

    // The order of these members matters: the save directory is in place before the engine starts
    // and outlives it, and the recorder and the covers need a living engine.
    FreshSave save;
    Engine engine;
    SceneLoads scenes{engine};
    GameObject* covers = [] {
        GameObject* object = GameObject::create("Covers");
        object->addComponent<SceneAnimCoverManager>();
        object->addComponent<SceneAnimCoverManager2>();
        return object;
    }();
    LevelManager manager;
};

TEST_F(LevelManagerTest, ListsFollowTheOrderPerHandType) {
    // The text lists 3 before 7, so an ICE list that starts with 7 can only come from this order.
    useOrders(Ints{7, 3, 99, 5, 3}, Ints{2, 1});
    const std::string text =
        "{\"level\":3,\"handTypes\":[0,3]}\n"
        "{\"level\":5,\"handTypes\":[1]}\r\n"
        "{\"level\":7,\"handTypes\":[0]}\n"
        "{\"level\":8,\"handTypes\":[0]}\n"  // not in the order: never played
        "==\n"
        "{\"level\":1,\"handTypes\":[4],\"comment\":\"ignored\"}\n"
        "{\"level\":2,\"handTypes\":[4,0]}\n"
        "{\"level\":3,\"handTypes\":[2]}\n";  // the same number in the other section is fine
    ASSERT_TRUE(manager.init(text));
    // 99 is absent and skipped; 3 is given twice and so played twice.
    EXPECT_EQ(manager.levelInfo,
              (Lists{{HandType::ICE, {7, 3, 3}}, {HandType::DRAW, {5}}, {HandType::FIRE, {3, 3}}}));
    // Bonus 3 is the only one for HIDE and is absent from the order, so HIDE must have no key at
    // all, not an empty list.
    EXPECT_EQ(manager.bonusInfo, (Lists{{HandType::ZOOMIN, {2, 1}}, {HandType::ICE, {2}}}));
}

TEST_F(LevelManagerTest, SectionSeparatorsAndBlankLines) {
    // Both orders hold 1, 2 and 3, so the section alone decides where a number lands. The text
    // opens with a byte order mark, ends the line of level 2 with a lone carriage return and has
    // no line end after level 3; all of this must still parse.
    useOrders(Ints{1, 2, 3}, Ints{1, 2, 3});
    const std::string text =
        "\xEF\xBB\xBF{\"level\":1,\"handTypes\":[0]}\r\r\n  \n"
        "=====  normal above, bonus below\n"
        "{\"level\":2,\"handTypes\":[0]}\r"
        "==\n"  // a second separator changes nothing
        "{\"level\":3,\"handTypes\":[0]}";
    ASSERT_TRUE(manager.init(text));
    EXPECT_EQ(manager.levelInfo, (Lists{{HandType::ICE, {1}}}));
    EXPECT_EQ(manager.bonusInfo, (Lists{{HandType::ICE, {2, 3}}}));
}

TEST_F(LevelManagerTest, WithoutRemoteOrdersTheBuiltInOnesApply) {
    // The bonus order is present but empty and must fall back like a missing one; taken literally,
    // it would leave no bonus to play.
    useOrders(std::nullopt, Ints{});
    ASSERT_TRUE(
        manager.init("{\"level\":14,\"handTypes\":[0]}\n{\"level\":15,\"handTypes\":[0]}\n"
                     "{\"level\":1,\"handTypes\":[0]}\n{\"level\":25,\"handTypes\":[0]}\n"
                     "==\n{\"level\":5,\"handTypes\":[0]}\n{\"level\":2,\"handTypes\":[0]}\n"));
    // 25 is not in the built-in order.
    EXPECT_EQ(manager.levelInfo[HandType::ICE], (Ints{1, 15, 14}));
    EXPECT_EQ(manager.bonusInfo[HandType::ICE], (Ints{2, 5}));
}

TEST_F(LevelManagerTest, MalformedListsBuildNothingAndNameTheLine) {
    struct Case {
        std::string text;
        int line;
        std::string reason;
    };
    // Serves as filler that moves the faulty line down, and as the duplicate when it stands twice
    // in one section.
    const std::string good = "{\"level\":1,\"handTypes\":[0]}\n";
    const std::vector<Case> cases = {
        {good + "{\"level\":2,\"handTypes\":[0]\n", 2, "not valid JSON"},
        {good + "level 2: ICE\n", 2, "not valid JSON"},
        {"[1,[0]]\n", 1, "not a JSON object"},
        {"{\"handTypes\":[0]}\n", 1, "no \"level\""},
        {"{\"level\":2}\n", 1, "no \"handTypes\""},
        {"{\"level\":\"2\",\"handTypes\":[0]}\n", 1, "\"level\""},
        {"{\"level\":2.5,\"handTypes\":[0]}\n", 1, "\"level\""},
        {"{\"level\":4294967297,\"handTypes\":[0]}\n", 1, "\"level\""},
        {"{\"level\":2,\"handTypes\":0}\n", 1, "\"handTypes\""},
        {"{\"level\":2,\"handTypes\":[\"ICE\"]}\n", 1, "\"handTypes\"[0]"},
        {"{\"level\":2,\"handTypes\":[0,5]}\n", 1, "\"handTypes\"[1]"},
        {"{\"level\":2,\"handTypes\":[-1]}\n", 1, "\"handTypes\"[0]"},
        {good + "{\"level\":2,\"handTypes\":[0]}\n" + good, 3, "first on line 1"},
        {good + "==\n" + good + "\r\n\r\n" + good, 6, "first on line 3"},
    };
    useOrders(Ints{1, 2}, Ints{1, 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from filled lists shows that a failed init() clears the old result. The log
        // capture begins after this call, so it sees only the failing one.
        ASSERT_TRUE(manager.init(good + "==\n" + good));
        LogCapture log;
        EXPECT_FALSE(manager.init(c.text));
        EXPECT_TRUE(manager.levelInfo.empty());
        EXPECT_TRUE(manager.bonusInfo.empty());
        ASSERT_EQ(log.lines.size(), 1u) << log.joined();
        const std::string& line = log.lines[0];
        EXPECT_NE(line.find("LevelConfig/levelConfig line " + std::to_string(c.line) + ":"),
                  std::string::npos)
            << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(LevelManagerTest, NextLevelIsCounterPlusRunModuloTheList) {
    useOrders(Ints{4, 9, 2}, std::nullopt);
    ASSERT_TRUE(
        manager.init("{\"level\":2,\"handTypes\":[0]}\n{\"level\":4,\"handTypes\":[0,1]}\n"
                     "{\"level\":9,\"handTypes\":[0]}\n"));
    // The ICE list is 4, 9, 2. With counter 5 and nothing finished in this run, 5 % 3 = 2 picks
    // level 2.
    PrefManager::setSmallLevel("ICE", 5);
    manager.handType = HandType::ICE;
    manager.finishSmallLevelCount = 0;
    ASSERT_TRUE(manager.goToLevel(true));
    EXPECT_EQ(requestedAfterFrame(), std::vector<std::string>{"big ALevel2"});

    // (5 + 1) % 3 = 0 wraps round to the first entry, 4. Passing false asks for the light cover.
    manager.finishSmallLevelCount = 1;
    ASSERT_TRUE(manager.goToLevel(false));
    EXPECT_EQ(requestedAfterFrame(), std::vector<std::string>{"light ALevel4"});

    // The DRAW hand has its own counter and its own list.
    manager.handType = HandType::DRAW;
    manager.finishSmallLevelCount = 0;
    ASSERT_TRUE(manager.goToLevel(true));
    EXPECT_EQ(requestedAfterFrame(), std::vector<std::string>{"big ALevel4"});
}

TEST_F(LevelManagerTest, BonusUsesTheBonusCounter) {
    useOrders(Ints{1}, Ints{5, 3, 1});
    ASSERT_TRUE(
        manager.init("{\"level\":1,\"handTypes\":[2]}\n==\n{\"level\":1,\"handTypes\":[2]}\n"
                     "{\"level\":3,\"handTypes\":[2]}\n{\"level\":5,\"handTypes\":[2]}\n"));
    manager.handType = HandType::HIDE;
    // The bonus counter gives 4 % 3 = 1, which picks 3 from 5, 3, 1. The small-level counter of 2
    // would pick 1, so a mix-up of the two would show.
    PrefManager::setSmallLevel("HIDE", 2);
    PrefManager::setBonusLevel("HIDE", 4);
    ASSERT_TRUE(manager.goToBonus());
    EXPECT_EQ(requestedAfterFrame(), std::vector<std::string>{"big ABonus3"});
}

// A level never loads uncovered: without its cover nothing loads, and the game says once what
// it lacks (after the set-up has said so, not even once), while the other cover still serves.
TEST_F(LevelManagerTest, WithoutItsCoverALevelDoesNotLoadAndTheLackIsSaidOnce) {
    useOrders(Ints{1}, Ints{1});
    ASSERT_TRUE(
        manager.init("{\"level\":1,\"handTypes\":[0]}\n==\n{\"level\":1,\"handTypes\":[0]}\n"));
    manager.handType = HandType::ICE;
    Object::destroy(covers->getComponent<SceneAnimCoverManager2>());
    // The destruction is complete only after a frame; until then the cover could still be found.
    engine.tick(1.0f / 60.0f);
    ASSERT_EQ(SceneAnimCoverManager2::Instance(), nullptr);

    LogCapture log;
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(manager.goToLevel(false));
        EXPECT_TRUE(requestedAfterFrame().empty());
        EXPECT_FALSE(engine.scenes().hasPendingLoad());
    }
    // The first attempt names both the cover and the level that needed it; the two after it add
    // nothing.
    ASSERT_EQ(log.lines.size(), 1u) << log.joined();
    EXPECT_TRUE(log.contains("SceneAnimCoverManager2")) << log.joined();
    EXPECT_TRUE(log.contains("ALevel1")) << log.joined();

    EXPECT_TRUE(manager.goToBonus());
    EXPECT_EQ(requestedAfterFrame(), std::vector<std::string>{"big ABonus1"});

    // Once the set-up has named the missing cover, what needed it fails without a word.
    Object::destroy(covers->getComponent<SceneAnimCoverManager>());
    engine.tick(1.0f / 60.0f);
    // True means the name had not been reported before. This call accounts for the second log
    // line, and the failing goToLevel() after it must not add a third.
    EXPECT_TRUE(GameSession::current().reportMissing("SceneAnimCoverManager", "named at set-up"));
    EXPECT_FALSE(manager.goToLevel(true));
    EXPECT_EQ(log.lines.size(), 2u) << log.joined();
}

TEST_F(LevelManagerTest, HandTypeWithoutLevelsLoadsNothing) {
    useOrders(Ints{1}, Ints{1});
    // A text with nothing after the separator is valid and simply gives no bonus lists.
    ASSERT_TRUE(manager.init("{\"level\":1,\"handTypes\":[0]}\n==\n"));
    manager.handType = HandType::ZOOMIN;
    LogCapture log;
    // An empty list has to be caught before the counter is taken modulo its size, which would
    // divide by zero.
    EXPECT_FALSE(manager.goToLevel(true));
    EXPECT_TRUE(log.contains("ZOOMIN")) << log.joined();
    manager.handType = HandType::ICE;
    EXPECT_FALSE(manager.goToBonus());
    EXPECT_TRUE(log.contains("ICE")) << log.joined();
    EXPECT_FALSE(engine.scenes().hasPendingLoad());
    EXPECT_TRUE(requestedAfterFrame().empty());
}

TEST_F(LevelManagerTest, BonusIsOfferedAtTenThenEveryThreeButNotRightAfterABonus) {
    struct Step {
        int currentLevel;
        bool lastLevelIsBonus;
        bool offered;
    };
    // Offers come at 10, 13 and 16, where the level minus 10 divides by 3. For -2 the difference
    // is -12, which divides by 3 too, so the lower bound of 10 needs its own check.
    const std::vector<Step> steps = {
        {0, false, false},  {9, false, false},  {10, false, true},
        {10, true, false},  // the bonus has just been played
        {10, false, true},  // a normal level was started (and failed): the offer returns
        {11, false, false}, {12, false, false}, {13, false, true},
        {14, true, false},  {16, false, true},  {17, false, false},
        {-2, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.currentLevel) + (s.lastLevelIsBonus ? " after bonus" : ""));
        PrefManager::setCurrentLevel(s.currentLevel);
        manager.lastLevelIsBonus = s.lastLevelIsBonus;
        EXPECT_EQ(manager.isBonusLevel(), s.offered);
    }
}

TEST_F(LevelManagerTest, InitReadsTheLevelListResource) {
    // Placed inside the save directory, so FreshSave deletes it along with the rest.
    std::string contentDir = save.dir() + "/content";
    std::filesystem::create_directories(contentDir + "/LevelConfig");
    std::ofstream(contentDir + "/LevelConfig/levelConfig.txt")
        << "{\"level\":12,\"handTypes\":[0,3]}\n{\"level\":13,\"handTypes\":[0]}\n"
           "==\n{\"level\":2,\"handTypes\":[1]}\n{\"level\":3,\"handTypes\":[2]}\n";
    // Level 13 and bonus 3 have no scene: left out, and reported.
    std::filesystem::create_directories(contentDir + "/scenes");
    std::ofstream(contentDir + "/scenes/ALevel12.json") << "{\"objects\": []}";
    std::ofstream(contentDir + "/scenes/ABonus2.json") << "{\"objects\": []}";
    const char* previous = std::getenv("GLINTMOOR_CONTENT_DIR");
    // setenv may invalidate the pointer that getenv returned, so the text is copied first;
    // afterwards previous is only compared with null.
    std::string restore = previous != nullptr ? previous : "";
    setenv("GLINTMOOR_CONTENT_DIR", contentDir.c_str(), 1);
    useOrders(std::nullopt, std::nullopt);

    {
        LogCapture missing;
        // A level without a scene does not make init() fail.
        EXPECT_TRUE(manager.init());
        EXPECT_TRUE(missing.contains("ALevel13 has no scene file")) << missing.joined();
        EXPECT_TRUE(missing.contains("ABonus3 has no scene file")) << missing.joined();
    }
    // Level 12 serves hand types 0 and 3 and so stands in both lists. Bonus 3 was the only one for
    // HIDE, so that key is missing below.
    EXPECT_EQ(manager.levelInfo, (Lists{{HandType::ICE, {12}}, {HandType::FIRE, {12}}}));
    EXPECT_EQ(manager.bonusInfo, (Lists{{HandType::DRAW, {2}}}));

    // With the file gone, another init() must fail and also drop the levels read before.
    std::filesystem::remove(contentDir + "/LevelConfig/levelConfig.txt");
    LogCapture log;
    EXPECT_FALSE(manager.init());
    EXPECT_TRUE(manager.levelInfo.empty());
    EXPECT_TRUE(log.contains("LevelConfig/levelConfig")) << log.joined();

    // The checks above are all EXPECT, so this is reached even when one fails; an ASSERT would
    // return early and leave the variable changed for later tests.
    if (previous != nullptr) {
        setenv("GLINTMOOR_CONTENT_DIR", restore.c_str(), 1);
    } else {
        unsetenv("GLINTMOOR_CONTENT_DIR");
    }
}

}  // namespace
}  // namespace glintmoor
