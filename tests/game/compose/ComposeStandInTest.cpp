/*
 * Opens the Compose scene and taps its power buttons to check which are unlocked and how a tap
 * prepares the run in the level manager. The saved level has to be set before the scene is opened,
 * and the level manager is filled with leftover values first so that a reset can be seen. Results
 * are read from the shared level manager, not from the scene that follows.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/compose/ComposeStandIn.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class ComposeStandInTest : public LevelFixture {
protected:
    // The single frame lets the scene's components start before the screen is looked up. The
    // result can be null, so callers assert on it.
    ComposeStandIn* open() {
        EXPECT_TRUE(engine.scenes().loadSceneNow("Compose"));
        frames(1);
        return find<ComposeStandIn>("ComposeController");
    }
    // Gives null when the menu, the named entry or its button is missing, which lets a test fail
    // with an assertion instead of crashing.
    Button* power(const char* name) {
        GameObject* menu = GameObject::find("Menu");
        Transform* button =
            menu != nullptr ? menu->transform().find(std::string("Powers/") + name) : nullptr;
        return button != nullptr ? button->gameObject().getComponent<Button>() : nullptr;
    }
};

TEST_F(ComposeStandInTest, AFreshGameOffersOnlyIceAndItsTapStartsAnIceRun) {
    ComposeStandIn* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(power("Ice"), nullptr);
    EXPECT_TRUE(power("Ice")->interactable);
    for (const char* locked : {"Fire", "Hide", "Zoomin"}) {
        ASSERT_NE(power(locked), nullptr) << locked;
        EXPECT_FALSE(power(locked)->interactable) << locked;
    }
    LevelManager& levels = LevelManager::Instance();
    // Values from an earlier run: the tap has to replace FIRE with ICE and bring the count of
    // finished levels from 3 back to 0.
    levels.handType = HandType::FIRE;
    levels.finishSmallLevelCount = 3;
    power("Ice")->click();
    EXPECT_TRUE(screen->leaving());
    EXPECT_EQ(levels.handType, HandType::ICE);
    EXPECT_EQ(levels.finishSmallLevelCount, 0);
    // The theme may be either of two, so the test accepts both instead of depending on a seed.
    EXPECT_TRUE(levels.theme == 1 || levels.theme == 2);
}

TEST_F(ComposeStandInTest, AfterTheFirstLevelEveryPowerStartsItsRunOnce) {
    PrefManager::setCurrentLevel(1);
    ComposeStandIn* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(power("Fire"), nullptr);
    EXPECT_TRUE(power("Fire")->interactable);
    power("Fire")->click();
    EXPECT_EQ(LevelManager::Instance().handType, HandType::FIRE);
    // The cover is closing; another tap changes nothing.
    screen->playIce();
    EXPECT_EQ(LevelManager::Instance().handType, HandType::FIRE);
}

}  // namespace
}  // namespace glintmoor
