/*
 * Holds the shrinking beam on a crate that is twice as tall as it is wide, to check how fast and
 * how far it shrinks and that its body is kept still meanwhile. tallCrate must run after the hand
 * has started, because it spawns the crate into the level loaded by that start.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "game/hands/HandScale.h"
#include "tests/game/hands/RayHandFixture.h"

namespace glintmoor {
namespace {

class HandScaleTest : public RayHandFixture {
protected:
    // A crate of scale (1, 2, 1) standing on the floor, its size recorded by its first frame.
    GameObject* tallCrate() {
        GameObject* crate = spawn("Props/Crate", center);
        crate->transform().setLocalScale(glm::vec3(1.0f, 2.0f, 1.0f));
        frames(1);
        return crate;
    }

    glm::vec3 center{1.5f, 1.0f, 0.0f};
};

TEST_F(HandScaleTest, HoldingTheBeamShrinksEveryAxisAlikeDownToSixTenthsOfTheWidth) {
    // One frame's step: 0.6 of the initial x a second, at 64 frames a second.
    const float step = HandScale::scaleSpeed / 64.0f;
    struct Case {
        int heldFrames;
        float minX;
        float maxX;
    };
    // 32 frames take 32 * 0.6 / 64 = 0.3 off a width of 1 and leave 0.7. The longer hold runs into
    // minScale, which the last step may undershoot by less than one step.
    for (const Case& c : {Case{32, 0.7f - 0.002f, 0.7f + 0.002f},
                          Case{64, HandScale::minScale - step - 1e-4f, HandScale::minScale}}) {
        SCOPED_TRACE(std::to_string(c.heldFrames) + " frames");
        ASSERT_NE(start(HandType::ZOOMIN), nullptr);
        GameObject* crate = tallCrate();
        press(center);
        frames(c.heldFrames - 1);
        glm::vec3 scale = crate->transform().localScale();
        EXPECT_GE(scale.x, c.minX);
        EXPECT_LE(scale.x, c.maxX);
        EXPECT_FLOAT_EQ(scale.z, scale.x);
        // Each axis loses the same amount, not the same share: at a width of 0.7 the height is
        // 1.7, so the difference stays 1.
        EXPECT_NEAR(scale.y, scale.x + 1.0f, 1e-4f);
        release();
        frames(10);
        EXPECT_EQ(crate->transform().localScale(), scale) << "the finger is up";
    }
}

TEST_F(HandScaleTest, TheCrateIsHeldStillWhileTheBeamRestsOnIt) {
    ASSERT_NE(start(HandType::ZOOMIN), nullptr);
    GameObject* crate = tallCrate();
    auto* body = crate->getComponent<Rigidbody>();
    press(center);
    for (int i = 0; i < 4; ++i) {
        // Set anew before each frame, so the body must be stopped on every frame of the hold and
        // not just at the press.
        body->setVelocity(glm::vec3(2.0f, 1.0f, 0.0f));
        frames(1);
        EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    }
    release();
    body->setVelocity(glm::vec3(2.0f, 1.0f, 0.0f));
    frames(1);
    EXPECT_GT(body->velocity().x, 1.0f);
}

}  // namespace
}  // namespace glintmoor
