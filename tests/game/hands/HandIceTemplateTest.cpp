/*
 * Loads a shipped level with the ice hand chosen and one small level finished, which starts the
 * third tutorial with touches blocked. Tapping the move arm must then end the tutorial, make that
 * arm the controller's hand and let touches through again.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelManager.h"
#include "game/hands/Hand.h"
#include "game/scenes/GameController.h"
#include "game/setup/GameSetup.h"
#include "tests/game/core/GameTestSupport.h"

namespace glintmoor {
namespace {

// The shipped two-arm ice template on a fresh game's second small level: touches wait for the
// move arm, and picking it ends the tutorial.
TEST(HandIceTemplateTest, PickingTheSecondArmEndsTheThirdTutorial) {
    FreshSave save;
    Engine engine;
    ASSERT_TRUE(GameSetup::init());
    LevelManager& levels = LevelManager::Instance();
    levels.handType = HandType::ICE;
    // Both values must be in place before the scene loads, as its start decides on the tutorial.
    levels.finishSmallLevelCount = 1;
    ASSERT_TRUE(engine.scenes().loadSceneNow("ALevel15"));
    engine.runFrames(3);

    GameController* controller = GameController::current();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->isGuideLevel3);
    EXPECT_FALSE(controller->interactable);

    GameObject* iceArm = GameObject::find("IceHand");
    GameObject* secondArm = GameObject::find("MoveHand");
    ASSERT_NE(secondArm, nullptr);
    Hand* second = secondArm->getComponent<Hand>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isMoveHand());
    // The ice arm is checked only if it is found, while the test cannot go on without the move
    // arm.
    if (iceArm != nullptr) {
        ASSERT_NE(iceArm->getComponent<Hand>(), nullptr);
        EXPECT_FALSE(iceArm->getComponent<Hand>()->isMoveHand());
    }

    second->onTapDown();
    second->onTapUp();
    engine.runFrames(2);
    EXPECT_FALSE(controller->isGuideLevel3);
    EXPECT_TRUE(controller->interactable) << "touches come back a frame after the release";
    EXPECT_EQ(controller->hand.get(), second);
    // LevelManager is shared between tests, so the count goes back to zero.
    levels.finishSmallLevelCount = 0;
}

}  // namespace
}  // namespace glintmoor
