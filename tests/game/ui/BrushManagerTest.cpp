/*
 * Checks the brush catalogue against the save and the shipped content: what init() hands out, when
 * a normal brush still counts as locked, and whether the listed ids have a man and pictures to
 * show. BrushManager and the cases meet in PrefManager, which holds the unlocked ids. Each case
 * therefore starts from a FreshSave declared ahead of its Engine, so that this save outlives the
 * engine.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/Resources.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/level_objects/Man.h"
#include "game/setup/GameSetup.h"
#include "game/ui/BrushManager.h"
#include "tests/engine/data/ContentFixture.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

using Ids = std::vector<std::string>;

TEST(BrushManagerTest, TheFirstInitUnlocksBothVipsOnceAndLaterOnesLeaveThem) {
    FreshSave save;
    Engine engine;
    int unlocks = 0;
    MessageManager::instance().Subscribe(MessageManager::BRUSH_UNLOCKED, &unlocks,
                                         [&unlocks] { ++unlocks; });
    BrushManager first;
    first.init();
    EXPECT_EQ(PrefManager::getUnlockedBrush(), (Ids{"1", "9", "18"}));
    // Three ids but two messages: "1" is the default and is not announced, so just the VIPs "9"
    // and "18" count.
    EXPECT_EQ(unlocks, 2);
    BrushManager again;
    again.init();
    EXPECT_EQ(unlocks, 2);
    // The callback refers to a local counter, so it has to go, under the same key, before the
    // counter leaves scope.
    MessageManager::instance().Unsubscribe(MessageManager::BRUSH_UNLOCKED, &unlocks);

    // Either VIP counts as the VIPs having been handed out.
    FreshSave other;
    EXPECT_FALSE(BrushManager::isVipUnlocked());
    PrefManager::unlockBrush("18");
    EXPECT_TRUE(BrushManager::isVipUnlocked());
    BrushManager third;
    third.init();
    // With "18" alone unlocked init() adds nothing, so "9" stays locked.
    EXPECT_EQ(PrefManager::getUnlockedBrush(), (Ids{"1", "18"}));
}

TEST(BrushManagerTest, LockedNormalBrushesLeaveTheVipsOut) {
    struct Case {
        Ids unlocked;  // beyond the default "1"
        bool locked;
    };
    // With just "2" unlocked, "3" is still locked, hence true. With "2" and "3" unlocked only the
    // VIPs remain, and these do not count, hence false.
    for (const Case& c : {Case{{}, true}, Case{{"9", "18"}, true}, Case{{"2"}, true},
                          Case{{"2", "3"}, false}, Case{{"2", "3", "9", "18"}, false}}) {
        FreshSave save;
        Engine engine;
        for (const std::string& id : c.unlocked) {
            PrefManager::unlockBrush(id);
        }
        BrushManager catalogue;
        // The list is set by hand and init() left out, since it would unlock the VIPs itself and
        // spoil the cases that need them locked.
        catalogue.brushes = {"1", "2", "3", "9", "18"};
        EXPECT_EQ(catalogue.hasLockedNormalBrush(), c.locked)
            << ::testing::PrintToString(c.unlocked);
    }
}

// Every id of both lists is a man the level can dress, with its shop slot and, for the
// progress men, the meter's two pictures.
TEST(BrushManagerTest, EveryShippedBrushHasItsManAndPictures) {
    FreshSave save;
    ErrorCapture errors;
    {
        // The engine lives in an inner block so that it is gone before the captured errors are
        // read; an error reported while it is torn down counts too.
        Engine engine;
        ASSERT_TRUE(GameSetup::init());
        BrushManager catalogue;
        catalogue.init();
        const Ids normal = catalogue.getAllBrush();
        const Ids progress = catalogue.getAllProgressBrush();
        EXPECT_GE(normal.size(), 18u);
        EXPECT_GE(progress.size(), 6u);
        for (const char* id : {BrushManager::vipMan, BrushManager::vipMan2, "1"}) {
            EXPECT_NE(std::find(normal.begin(), normal.end(), id), normal.end()) << id;
        }
        Ids all = normal;
        all.insert(all.end(), progress.begin(), progress.end());
        EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size())
            << "every id once";
        for (const std::string& id : all) {
            GameObject* man = Resources::instantiate("Man/Man" + id);
            ASSERT_NE(man, nullptr) << id;
            EXPECT_NE(man->getComponent<Man>(), nullptr) << id;
            EXPECT_TRUE(Resources::exists("ManUI/" + id)) << id;
        }
        for (const std::string& id : progress) {
            EXPECT_TRUE(Resources::exists("ManProgress/JY-" + id)) << id;
            EXPECT_TRUE(Resources::exists("ManProgress/JY-" + id + "-2")) << id;
        }
    }
    EXPECT_TRUE(errors.lines.empty()) << errors.joined();
    ContentLoader::clearCache();
}

}  // namespace
}  // namespace glintmoor
