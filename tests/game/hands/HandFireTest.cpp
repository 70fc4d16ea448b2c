/*
 * Checks what the fire beam does to a crate, a companion and an explosive by pressing and dragging
 * the finger over them and counting the effects, sounds and vibrations that follow. SetUp starts
 * the fire hand before each test, so a test body only spawns its target, runs a frame and then
 * touches it.
 */
#include <gtest/gtest.h>

#include "game/hands/HandDealFire.h"
#include "game/hands/HandDealFireTnt.h"
#include "tests/game/hands/RayHandFixture.h"

namespace glintmoor {
namespace {

class HandFireTest : public RayHandFixture {
protected:
    void SetUp() override { ASSERT_NE(start(HandType::FIRE), nullptr); }
};

TEST_F(HandFireTest, ACrateBurntOnSeveralDragStepsBurnsOnceAndGoesHalfASecondAfterTheFirst) {
    glm::vec3 target(1.5f, 0.5f, 0.0f);
    Ref<GameObject> crate = spawn("Props/Crate", target);
    frames(1);
    press(target);
    drag(target + glm::vec3(0.1f, 0.1f, 0.0f));
    drag(target - glm::vec3(0.1f, 0.1f, 0.0f));
    EXPECT_EQ(countNamed("FireEffect"), 1);
    GameObject* fire = GameObject::find("FireEffect");
    ASSERT_NE(fire, nullptr);
    expectNear(fire->transform().position(), crate->transform().position(), 0.05f);
    // Half a second after the press frame, give or take a frame of timer rounding.
    frames(32 - 2 - 2);
    // At 64 frames a second the crate is due 32 frames after the press. The two drag steps took 2
    // and the wait above 28, so it must still stand at 30 and be gone four frames later, at 34.
    EXPECT_TRUE(crate);
    frames(4);
    EXPECT_FALSE(crate);
}

TEST_F(HandFireTest, BurningTheCompanionFailsTheLevelOnceAndLeavesHimStanding) {
    Ref<GameObject> friendly = companion(glm::vec3(1.5f, 0.0f, 0.0f));
    frames(1);
    Vibrator::instance().clearRequests();
    press(glm::vec3(1.5f, 0.8f, 0.0f));
    drag(glm::vec3(1.5f, 1.0f, 0.0f));
    drag(glm::vec3(1.5f, 0.6f, 0.0f));
    EXPECT_EQ(vibrationsOf(20), 1) << "one onFail: the companion burns once";
    EXPECT_EQ(countNamed("FireEffect"), 1);
    seconds(0.6f);
    EXPECT_TRUE(friendly);
    EXPECT_FALSE(controller->isOver);
    // 0.6 and 0.5 seconds add up to 1.1, just past the one-second delay of the fail.
    seconds(0.5f);
    EXPECT_TRUE(controller->isOver) << "the fail comes a second after the burn";
    EXPECT_TRUE(friendly);
}

TEST_F(HandFireTest, BurningAnExplosiveBlowsItUpAtOnce) {
    glm::vec3 target(1.5f, 0.4f, 0.0f);
    Ref<GameObject> tnt = spawn("Hazard/Tnt", target);
    frames(1);
    press(target);
    EXPECT_FALSE(tnt) << "gone with the explosion, not half a second later";
    EXPECT_EQ(played("Audio/tnt"), 1);
    EXPECT_EQ(countNamed("FireEffect"), 0) << "an explosive does not burn";
}

}  // namespace
}  // namespace glintmoor
