/*
 * Drives a line beam by hand: a test builds one with makeBeam, puts up a wall and calls
 * updateStatus with a target point, without running frames in between. A redraw decides where the
 * line ends, places the hit effect, starts or stops it, and sets the texture tiling.
 * DisablePrepare ends this, and a redraw after it must leave the line and the hit effect alone.
 * The makeBeam call has to come before the checks, because it fills the line, glow and sparks
 * pointers they read.
 */
#include <gtest/gtest.h>

#include "game/beams/Hovl_Laser_new1.h"
#include "tests/game/beams/BeamFixture.h"

namespace glintmoor {
namespace {

class LineBeamTest : public BeamFixture {
protected:
    // A line beam at the origin, its line switched off until the first redraw, with a hit effect
    // child and a second emitter of its own (a glow at the muzzle).
    Hovl_Laser_new1* makeBeam(float hitOffset, bool useLaserRotation = false) {
        Engine::ConstructionScope scope;
        GameObject* object = GameObject::create("IceLaser");
        object->transform().setEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
        line = object->addComponent<LineRenderer>();
        line->materials = {beamMaterial()};
        line->setEnabled(false);
        glow = effect("Glow", object);
        GameObject* hitObject = GameObject::create("Hit", &object->transform());
        sparks = hitObject->addComponent<ParticleSystem>();
        sparks->playOnAwake = false;
        // Laser is not assigned here, so the beam has to find the line on its own object; the
        // first test checks that it has done so once makeBeam returns.
        auto* beam = object->addComponent<Hovl_Laser_new1>();
        beam->HitEffect = hitObject;
        beam->HitOffset = hitOffset;
        beam->useLaserRotation = useLaserRotation;
        beam->MainTextureLength = 2.0f;
        beam->NoiseTextureLength = 0.5f;
        return beam;
    }

    glm::vec2 mainTiling() const { return line->sharedMaterial()->getTextureScale("_MainTex"); }
    glm::vec2 noiseTiling() const { return line->sharedMaterial()->getTextureScale("_Noise"); }

    LineRenderer* line = nullptr;
    ParticleSystem* glow = nullptr;
    ParticleSystem* sparks = nullptr;
};

TEST_F(LineBeamTest, EndsOnTheWallInFrontOfItsTargetAndOnTheTargetWhenTheWayIsClear) {
    Hovl_Laser_new1* beam = makeBeam(0.25f);
    // The block spans x = 2.5 to 3.5 and cuts the way to the target at 6. The line ends on the
    // near face at 2.5, and the hit effect sits HitOffset back from it, at 2.5 - 0.25 = 2.25.
    GameObject* block = wall(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f));
    ASSERT_EQ(beam->Laser.get(), line);
    EXPECT_FALSE(line->enabled());

    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(line->enabled()) << "shown at the first redraw";
    ASSERT_EQ(line->positionCount(), 2);
    expectNear(line->getPosition(0), glm::vec3(0.0f));
    expectNear(line->getPosition(1), glm::vec3(2.5f, 0.0f, 0.0f));
    Transform& hit = beam->HitEffect->transform();
    expectNear(hit.position(), glm::vec3(2.25f, 0.0f, 0.0f));
    // Facing out of the wall.
    expectNear(hit.forward(), glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_TRUE(glow->isPlaying()) << "every emitter of the beam starts on a hit";

    // With nothing to hit the offset no longer counts: the line and the effect both end on the
    // target itself.
    Object::destroyImmediate(block);
    beam->updateStatus(glm::vec3(0.0f, 4.0f, 0.0f));
    expectNear(line->getPosition(1), glm::vec3(0.0f, 4.0f, 0.0f));
    expectNear(hit.position(), glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_TRUE(glow->isPlaying()) << "only the hit effect stops with nothing to hit";
}

TEST_F(LineBeamTest, TextureTilingFollowsTheLengthOneRedrawLate) {
    Hovl_Laser_new1* beam = makeBeam(0.0f);
    wall(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f));
    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(mainTiling(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(noiseTiling(), glm::vec2(1.0f, 1.0f));
    // The tiling set by this call still uses the previous length of 2.5, giving 5 and 1.25,
    // although the beam is now 3 long. The 3 units show up one call later, as 6 and 1.5.
    beam->updateStatus(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(mainTiling().x, 2.0f * 2.5f, 1e-4f);
    EXPECT_NEAR(noiseTiling().x, 0.5f * 2.5f, 1e-4f);
    EXPECT_EQ(mainTiling().y, 1.0f);
    beam->updateStatus(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_NEAR(mainTiling().x, 2.0f * 3.0f, 1e-4f);
    EXPECT_NEAR(noiseTiling().x, 0.5f * 3.0f, 1e-4f);
}

TEST_F(LineBeamTest, WithTheLaserRotationTheHitEffectTakesTheBeamsTurn) {
    Hovl_Laser_new1* beam = makeBeam(0.0f, true);
    wall(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f));
    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    // Without the flag the effect would face out of the wall, along -x, as in the first test.
    expectNear(beam->HitEffect->transform().forward(), beam->transform().forward());
}

TEST_F(LineBeamTest, AfterTheStopARedrawOnlyRefreshesTheTiling) {
    Hovl_Laser_new1* beam = makeBeam(0.0f);
    wall(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f));
    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    beam->DisablePrepare();
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(glow->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());

    // The target has moved, yet the end point and the effect stay at 2.5. Only the tiling changes,
    // to 2 * 2.5 = 5.
    beam->updateStatus(glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_FALSE(line->enabled());
    expectNear(line->getPosition(1), glm::vec3(2.5f, 0.0f, 0.0f));
    expectNear(beam->HitEffect->transform().position(), glm::vec3(2.5f, 0.0f, 0.0f));
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_NEAR(mainTiling().x, 5.0f, 1e-4f) << "the tiling of the last redraw before the stop";
}

}  // namespace
}  // namespace glintmoor
