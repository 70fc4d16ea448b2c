/*
 * Presses and drags the hide beam over a crate and a companion: the crate is destroyed at the
 * press, while the companion stays and the level is failed. SetUp starts the hide hand before each
 * test.
 */
#include <gtest/gtest.h>

#include "tests/game/hands/RayHandFixture.h"

namespace glintmoor {
namespace {

class HandHideTest : public RayHandFixture {
protected:
    void SetUp() override { ASSERT_NE(start(HandType::HIDE), nullptr); }
};

TEST_F(HandHideTest, AHiddenCrateVanishesAtTheEndOfTheFrameWithItsEffect) {
    glm::vec3 target(1.5f, 0.5f, 0.0f);
    Ref<GameObject> crate = spawn("Props/Crate", target);
    frames(1);
    // Copied before the press, because the crate no longer exists when the effect's position is
    // compared with it.
    glm::vec3 where = crate->transform().position();
    press(target);
    EXPECT_FALSE(crate);
    EXPECT_EQ(played("Audio/hideAttack"), 1);
    GameObject* vanish = GameObject::find("VanishEffect");
    ASSERT_NE(vanish, nullptr);
    expectNear(vanish->transform().position(), where);
}

TEST_F(HandHideTest, HidingTheCompanionRepeatsOnEveryDragStepAndLeavesHimStanding) {
    Ref<GameObject> friendly = companion(glm::vec3(1.5f, 0.0f, 0.0f));
    frames(1);
    Vibrator::instance().clearRequests();
    press(glm::vec3(1.5f, 0.8f, 0.0f));
    drag(glm::vec3(1.5f, 1.0f, 0.0f));
    drag(glm::vec3(1.5f, 0.6f, 0.0f));
    // One press and two drag steps make three hits, since the companion is still there to be hit
    // again.
    EXPECT_EQ(played("Audio/hideAttack"), 3);
    EXPECT_EQ(vibrationsOf(20), 3) << "onFail on each of the three ray tests";
    EXPECT_EQ(countNamed("VanishEffect"), 3);
    EXPECT_TRUE(friendly);
    seconds(1.0f);
    EXPECT_TRUE(controller->isOver);
    EXPECT_TRUE(friendly);
}

}  // namespace
}  // namespace glintmoor
