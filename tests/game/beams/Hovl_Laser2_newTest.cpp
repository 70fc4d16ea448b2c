/*
 * Checks the particle beam through its life: aimed by updateStatus or by the finger, stopped by
 * walls, then released by DisablePrepare. The tests build a beam with makeBeam, run frames of 1/64
 * s and read the result from the beam's material, its emitter's particles and the hit and flash
 * effects. With autoEnd the beam follows the finger and dissolves by itself after its release;
 * without it, it waits for updateStatus. Timing matters, as an aim given through updateStatus
 * reaches the material only on the second frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/beams/Hovl_Laser2_new.h"
#include "tests/game/beams/BeamFixture.h"

namespace glintmoor {
namespace {

class ParticleBeamTest : public BeamFixture {
protected:
    // A particle beam with its hit and flash effects, started by its first frame.
    Hovl_Laser2_new* makeBeam(bool autoEnd, float laserScale = 1.0f, Transform* parent = nullptr) {
        {
            Engine::ConstructionScope scope;
            GameObject* object = GameObject::create("FireLaser", parent);
            emitter = object->addComponent<ParticleSystem>();
            emitter->playOnAwake = false;
            renderer = object->addComponent<ParticleSystemRenderer>();
            renderer->materials = {shared};
            hit = effect("Hit", object);
            flash = effect("Flash", object);
            beam = object->addComponent<Hovl_Laser2_new>();
            beam->autoEnd = autoEnd;
            beam->laserScale = laserScale;
            beam->laserColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
            beam->HitEffect = &hit->gameObject();
            beam->FlashEffect = &flash->gameObject();
            beam->HitOffset = 0.25f;
        }
        // The beam's fields are all set before this first frame. Callers can use mat() straight
        // after makeBeam returns, as laserMat is there by then.
        frames(1);
        return beam;
    }

    Material& mat() const { return *beam->laserMat; }
    // Depths along the row, in the order the emitter holds them. They are in the beam's own frame:
    // the beam may point along +y, yet its particles still line up on z.
    std::vector<float> particleZs() const {
        std::vector<float> zs;
        for (const auto& p : emitter->getParticles()) {
            zs.push_back(p.position.z);
        }
        return zs;
    }

    std::shared_ptr<Material> shared = beamMaterial();
    Hovl_Laser2_new* beam = nullptr;
    ParticleSystem* emitter = nullptr;
    ParticleSystemRenderer* renderer = nullptr;
    ParticleSystem* hit = nullptr;
    ParticleSystem* flash = nullptr;
};

TEST_F(ParticleBeamTest, ARowOfParticlesCoversTheBeamTwoFramesAfterItIsAimed) {
    struct Case {
        float laserScale;
        float length;
        std::vector<float> zs;
    };
    // Particles stand 2 * laserScale apart from 0 and stop short of the end. Length 5 at scale 1
    // gives 0, 2 and 4; length 4 gives only 0 and 2, since one at 4 would start where the beam
    // ends.
    for (const Case& c : {Case{1.0f, 5.0f, {0.0f, 2.0f, 4.0f}}, Case{1.0f, 4.0f, {0.0f, 2.0f}},
                          Case{1.0f, 0.0f, {}}, Case{0.5f, 4.2f, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}}}) {
        SCOPED_TRACE("scale " + std::to_string(c.laserScale) + " length " +
                     std::to_string(c.length));
        makeBeam(false, c.laserScale);
        EXPECT_EQ(mat().getFloat("_Scale"), c.laserScale);
        glm::vec3 target(0.0f, c.length, 0.0f);
        beam->updateStatus(target);
        frames(1);
        EXPECT_FALSE(mat().hasFloat("_Distance")) << "not yet: the beam waits two frames";
        frames(1);
        EXPECT_EQ(beam->particleCount, static_cast<int>(c.zs.size()));
        EXPECT_EQ(particleZs(), c.zs);
        for (const auto& p : emitter->getParticles()) {
            // The z size equals the spacing, so neighbouring particles meet without a gap.
            expectNear(p.startSize3D, glm::vec3(0.001f, 0.001f, 2.0f * c.laserScale));
            // The green of 0.5 becomes 127.5 of 255 and is rounded up to 128.
            EXPECT_EQ(p.startColor, (Color32{255, 128, 0, 255}));
        }
        EXPECT_FLOAT_EQ(mat().getFloat("_Distance"), c.length);
        expectNear(xyz(mat().getVector("_EndPoint")), target);
        EXPECT_EQ(mat().getVector("_StartPoint"), glm::vec4(0.0f));
        // A target on the beam's own position gives no direction, so forward is checked only for a
        // real length.
        if (c.length > 0.0f) {
            expectNear(beam->transform().forward(), glm::vec3(0.0f, 1.0f, 0.0f));
        }
        EXPECT_FALSE(shared->hasFloat("_Distance")) << "the beam works on its own copy";
        Object::destroyImmediate(&beam->gameObject());
    }
}

TEST_F(ParticleBeamTest, StopsOnTheWallInFrontOfItsTargetAndReachesTheTargetWhenTheWayIsClear) {
    makeBeam(false);
    // The near face is at 3 - 0.5 = 2.5, which takes two particles of length 2. The hit effect is
    // pulled back by HitOffset to 2.5 - 0.25 = 2.25.
    GameObject* block = wall(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(1.0f, 2.0f, 2.0f));
    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    frames(2);
    EXPECT_FLOAT_EQ(mat().getFloat("_Distance"), 2.5f);
    expectNear(xyz(mat().getVector("_EndPoint")), glm::vec3(2.5f, 0.0f, 0.0f));
    EXPECT_EQ(beam->particleCount, 2);
    expectNear(hit->transform().position(), glm::vec3(2.25f, 0.0f, 0.0f));
    // Facing the hit point.
    expectNear(hit->transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(hit->isPlaying());
    EXPECT_TRUE(flash->isPlaying());

    Object::destroyImmediate(block);
    beam->updateStatus(glm::vec3(6.0f, 0.0f, 0.0f));
    frames(2);
    EXPECT_FLOAT_EQ(mat().getFloat("_Distance"), 6.0f);
    expectNear(xyz(mat().getVector("_EndPoint")), glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(beam->particleCount, 3);
    // With nothing hit, HitOffset is not applied and the effect sits on the target itself.
    expectNear(hit->transform().position(), glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_FALSE(hit->isPlaying());
    EXPECT_TRUE(flash->isPlaying());
}

TEST_F(ParticleBeamTest, FollowsTheFingerUntilStoppedThenStaysBehindItsParentAndDissolves) {
    GameObject* owner = GameObject::create("Hand");
    // The finger has to be in place before makeBeam, because with autoEnd the first frame already
    // aims at it.
    fingerAt(glm::vec3(0.0f, 3.0f, 0.0f));
    makeBeam(true, 1.0f, &owner->transform());
    expectNear(xyz(mat().getVector("_EndPoint")), glm::vec3(0.0f, 3.0f, 0.0f));
    fingerAt(glm::vec3(2.0f, 2.0f, 0.0f));
    frames(1);
    expectNear(xyz(mat().getVector("_EndPoint")), glm::vec3(2.0f, 2.0f, 0.0f));
    // Nothing blocks this beam, so the hit effect is started by hand; otherwise the check that
    // DisablePrepare stops it would prove nothing.
    hit->play();
    glm::vec3 forward = beam->transform().forward();
    std::vector<float> shape = particleZs();

    beam->DisablePrepare();
    EXPECT_EQ(beam->transform().parent(), nullptr);
    EXPECT_FALSE(hit->isPlaying());
    EXPECT_FALSE(flash->isPlaying());
    // Both the former parent and the finger move now, so a beam still tied to either would show it
    // in the checks below.
    owner->transform().setPosition(glm::vec3(1.0f, 1.0f, 0.0f));
    fingerAt(glm::vec3(-2.0f, 1.0f, 0.0f));
    frames(32);
    expectNear(beam->transform().position(), glm::vec3(0.0f));
    expectNear(beam->transform().forward(), forward);
    expectNear(xyz(mat().getVector("_EndPoint")), glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(particleZs(), shape);
    EXPECT_NEAR(mat().getFloat("_Dissolve"), 2.5f, 1e-4f) << "5 a second, for half a second";
    // Another half second adds another 2.5, so the dissolve keeps growing at the same rate.
    frames(32);
    EXPECT_NEAR(mat().getFloat("_Dissolve"), 5.0f, 1e-4f);
}

TEST_F(ParticleBeamTest, WithoutAutoEndItNeitherMovesNorDissolvesByItself) {
    fingerAt(glm::vec3(0.0f, 3.0f, 0.0f));
    makeBeam(false);
    glm::quat rotation = beam->transform().rotation();
    frames(10);
    EXPECT_EQ(emitter->particleCount(), 0);
    // The material has no start point at all, which shows that no aim was ever written, not even a
    // default one.
    EXPECT_FALSE(mat().hasVector("_StartPoint"));
    EXPECT_EQ(beam->transform().rotation(), rotation);

    beam->DisablePrepare();
    // Half a second would bring _Dissolve to 2.5 with autoEnd; here the value must not even exist.
    frames(32);
    EXPECT_FALSE(mat().hasFloat("_Dissolve"));
}

}  // namespace
}  // namespace glintmoor
