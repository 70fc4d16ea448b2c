/*
 * Fires one timed beam past a wall and follows it frame by frame, from the first draw at its fixed
 * length, through the texture tiling, to the frame in which it goes dark for good.
 */
#include <gtest/gtest.h>

#include "game/beams/Hovl_Laser_gameLaser.h"
#include "tests/game/beams/BeamFixture.h"

namespace glintmoor {
namespace {

class GameLaserTest : public BeamFixture {};

TEST_F(GameLaserTest, DrawsItsFullLengthThroughWallsForItsTimeThenSwitchesOff) {
    GameObject* object = nullptr;
    LineRenderer* line = nullptr;
    ParticleSystem* sparks = nullptr;
    Hovl_Laser_gameLaser* beam = nullptr;
    {
        Engine::ConstructionScope scope;
        object = GameObject::create("GameLaser");
        object->transform().setPosition(glm::vec3(0.0f, 1.0f, 0.0f));
        // The quarter turn about y points the beam along +x, so with MaxLength 5 its end lies at
        // (5, 1, 0).
        object->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
        line = object->addComponent<LineRenderer>();
        line->materials = {beamMaterial()};
        line->setEnabled(false);
        sparks = effect("Hit", object);
        beam = object->addComponent<Hovl_Laser_gameLaser>();
        beam->HitEffect = &sparks->gameObject();
        beam->MaxLength = 5.0f;
        beam->MainTextureLength = 2.0f;
    }
    // The near face stands at x = 1.75, well inside the 5 units, so a beam that stopped at
    // obstacles would fail the end point check.
    wall(glm::vec3(2.0f, 1.0f, 0.0f), glm::vec3(0.5f, 2.0f, 2.0f));
    sparks->play();

    frames(1);
    ASSERT_TRUE(line->enabled());
    expectNear(line->getPosition(0), glm::vec3(0.0f, 1.0f, 0.0f));
    expectNear(line->getPosition(1), glm::vec3(5.0f, 1.0f, 0.0f));
    expectNear(sparks->transform().position(), glm::vec3(5.0f, 1.0f, 0.0f));
    EXPECT_FALSE(sparks->isPlaying());
    frames(1);
    EXPECT_NEAR(line->sharedMaterial()->getTextureScale("_MainTex").x, 10.0f, 1e-4f);

    // Two frames have run by now. The cap of 64 ends the loop even if the line stays on.
    int shown = 2;
    while (line->enabled() && shown < 64) {
        frames(1);
        ++shown;
    }
    // The line is on from its first frame until the frame in which 0.2 s have gone by.
    float seconds = static_cast<float>(shown - 1) * kFrame;
    EXPECT_GE(seconds, beam->autoDestoryTime);
    EXPECT_LT(seconds, beam->autoDestoryTime + 2.0f * kFrame);
    EXPECT_TRUE(beam->UpdateSaver);
    frames(5);
    EXPECT_FALSE(line->enabled()) << "it never comes back";
}

}  // namespace
}  // namespace glintmoor
