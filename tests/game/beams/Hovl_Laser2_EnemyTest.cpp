/*
 * Checks where an enemy's beam ends, and that its material, particle count and effects agree on
 * that point. For each case the test builds scenery and a fresh beam, runs two frames and compares
 * the results with the table. Everything is destroyed at the end of a case, since a box left
 * standing would stop the next beam.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/beams/Hovl_Laser2_Enemy.h"
#include "tests/game/beams/BeamFixture.h"

namespace glintmoor {
namespace {

class EnemyBeamTest : public BeamFixture {};

// A gunman's beam at (0, 1, 0) aimed along +x; the man stands 4.5 units away, his front 4.2.
TEST_F(EnemyBeamTest, EndsOnTheFirstSurfaceWithinItsReachOrAtItsReach) {
    // Ends follow from the boxes' near faces: the man's is 4.5 - 0.3 = 4.2, the wall's 2 - 0.5 =
    // 1.5. With laserScale 0.5 the particle counts are the end rounded up, so 4.2 gives 5 and 1.5
    // gives 2.
    struct Case {
        std::string what;
        bool man;
        bool wallInBetween;
        float maxLength;
        float expectedEnd;
        int particles;  // half a unit each
        bool flashes;
    };
    for (const Case& c : {Case{"the man", true, false, 4.5f, 4.2f, 5, true},
                          Case{"a wall before the man", true, true, 4.5f, 1.5f, 2, true},
                          Case{"nothing", false, false, 4.5f, 4.5f, 5, false},
                          Case{"the man out of reach", true, false, 3.2f, 3.2f, 4, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> scenery;
        if (c.man) {
            scenery.push_back(wall(glm::vec3(4.5f, 1.0f, 0.0f), glm::vec3(0.6f, 2.0f, 0.6f)));
        }
        if (c.wallInBetween) {
            scenery.push_back(wall(glm::vec3(2.0f, 1.0f, 0.0f), glm::vec3(1.0f, 3.0f, 2.0f)));
        }
        Hovl_Laser2_Enemy* beam = nullptr;
        ParticleSystem* emitter = nullptr;
        ParticleSystem* hit = nullptr;
        ParticleSystem* flash = nullptr;
        {
            Engine::ConstructionScope scope;
            GameObject* object = GameObject::create("EnemyLaser");
            object->transform().setPosition(glm::vec3(0.0f, 1.0f, 0.0f));
            // A yaw of 90 degrees turns the forward axis from +z to +x, towards the scenery.
            object->transform().setEulerAngles(glm::vec3(0.0f, 90.0f, 0.0f));
            emitter = object->addComponent<ParticleSystem>();
            emitter->playOnAwake = false;
            object->addComponent<ParticleSystemRenderer>()->materials = {beamMaterial()};
            hit = effect("Hit", object);
            flash = effect("Flash", object);
            beam = object->addComponent<Hovl_Laser2_Enemy>();
            beam->HitEffect = &hit->gameObject();
            beam->FlashEffect = &flash->gameObject();
            beam->laserScale = 0.5f;
            beam->MaxLength = c.maxLength;
        }
        // Taken before the frames run, to show afterwards that the beam did not turn itself.
        glm::quat rotation = beam->transform().rotation();
        frames(2);

        Material& mat = *beam->laserMat;
        glm::vec3 end(c.expectedEnd, 1.0f, 0.0f);
        expectNear(xyz(mat.getVector("_StartPoint")), glm::vec3(0.0f, 1.0f, 0.0f));
        expectNear(xyz(mat.getVector("_EndPoint")), end);
        EXPECT_NEAR(mat.getFloat("_Distance"), c.expectedEnd, 1e-4f);
        EXPECT_EQ(beam->particleCount, c.particles);
        expectNear(hit->transform().position(), end);
        EXPECT_EQ(hit->isPlaying(), c.flashes);
        EXPECT_EQ(flash->isPlaying(), c.flashes) << "the muzzle flashes only on a hit";
        EXPECT_EQ(beam->transform().rotation(), rotation) << "its owner aims it";

        // Destroyed at once rather than at a frame's end, because the next case builds its scenery
        // without a frame in between.
        Object::destroyImmediate(&beam->gameObject());
        for (GameObject* object : scenery) {
            Object::destroyImmediate(object);
        }
    }
}

}  // namespace
}  // namespace glintmoor
