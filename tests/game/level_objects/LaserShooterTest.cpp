/*
 * Runs the laser turret against characters and obstacles in small generated scenes. The scene's
 * first step is enough for the turret to fire, and at that moment a victim is dead but still
 * whole. One step later the character is replaced by two halves named after it with _Neg and _Pos.
 * Tests therefore read the victim's own state straight after loading and look for halves only
 * after more steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sliceable.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/LaserShooter.h"
#include "game/level_objects/Man.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

// Places a turret at the left of the scene and checks for the halves that a cut leaves behind.
class LaserShooterTest : public HazardFixture {
protected:
    // The turret aims along +x from a muzzle 0.6 in front of it, at the muzzle's height.
    static std::string turret(float muzzleY) {
        // With the turret at x = -4.6 the muzzle is at -4.0, which leaves room for an obstacle at
        // -2 and a man at 0.
        return placed("Hazard/LaserShooter", "Turret", -4.6f, muzzleY);
    }
    LaserShooter* shooter() { return at<LaserShooter>("Turret"); }
    // Both halves of a cut character are there and the character itself is gone.
    void expectCut(const std::string& name) {
        EXPECT_EQ(GameObject::find(name), nullptr) << name;
        EXPECT_NE(GameObject::find(name + "_Neg"), nullptr) << name;
        EXPECT_NE(GameObject::find(name + "_Pos"), nullptr) << name;
    }
};

TEST_F(LaserShooterTest, OnlyALineThroughTheMiddleOfTheManCutsHim) {
    // The man's collider spans y 0 to 1.6: the band is 0.8 +- 0.32.
    struct Case {
        float muzzleY;
        bool cut;
    };
    // The band runs from 0.48 to 1.12, so 0.4 and 1.2 fall just outside it while 0.56 and 1.04
    // fall just inside.
    for (Case c : {Case{0.1f, false}, Case{0.4f, false}, Case{0.56f, true}, Case{0.8f, true},
                   Case{1.04f, true}, Case{1.2f, false}, Case{1.5f, false}}) {
        SCOPED_TRACE("muzzle at " + std::to_string(c.muzzleY));
        loadScene(turret(c.muzzleY) + "," + man(0));
        ASSERT_NE(at<Man>("Man"), nullptr);
        // This has to be read before the next steps: once he is cut, no object named Man is left
        // to ask.
        EXPECT_EQ(at<Man>("Man")->isDead(), c.cut);
        steps(3);
        EXPECT_EQ(shooter()->shooted, c.cut);
        if (c.cut) {
            expectCut("Man");
        } else {
            ASSERT_NE(at<Man>("Man"), nullptr);
            EXPECT_FALSE(at<Man>("Man")->isDead());
        }
    }
}

TEST_F(LaserShooterTest, TheTurretKeepsWatchingUntilTheMiddleCrossesItsLine) {
    // A line at 1.5 meets his collider, which reaches 1.6, but lies above the band that ends at
    // 1.12.
    loadScene(turret(1.5f) + "," + man(0));
    steps(5);
    EXPECT_FALSE(shooter()->shooted);
    // The aim is fixed: moving the turret moves the line, not its direction.
    GameObject::find("Turret")->transform().setPosition(glm::vec3(-4.6f, 0.8f, 0.0f));
    steps(3);
    EXPECT_TRUE(shooter()->shooted);
    expectCut("Man");
}

TEST_F(LaserShooterTest, WallsAndLocksStopTheBeamButOtherLayersDoNot) {
    struct Case {
        std::string between;
        bool cut;
    };
    // The crate has no gravity so that it stays on the beam's line at 0.8. The companion does not
    // shield the man: the beam passes through him and still cuts the man behind.
    for (const Case& c :
         {Case{placed("Props/Wall", "Between", -2, 1.5f), false},
          Case{placed("Level/Lock", "Between", -2, 0), false},
          Case{placed("Props/Crate", "Between", -2, 0.8f,
                      R"("set": {"Rigidbody": {"useGravity": false}})"),
               false},
          Case{placed("Hazard/Water", "Between", -2, 1, R"("scale": [1, 2, 1])"), true},
          Case{companion("Between", -2, 0), true}}) {
        SCOPED_TRACE(c.between);
        loadScene(turret(0.8f) + "," + c.between + "," + man(0));
        steps(3);
        EXPECT_EQ(shooter()->shooted, c.cut);
        EXPECT_EQ(GameObject::find("Man") == nullptr, c.cut);
    }
}

TEST_F(LaserShooterTest, OneShotCutsEveryoneOnTheLineAndTossesTheUpperHalves) {
    loadScene(turret(0.8f) + "," + companion("Companion", -1.5f) + "," +
              placed("Enemy/Enemy1", "Gunman", 1.5f, 0));
    LaserShooter* s = shooter();
    // No extra step is run here: the one inside loadScene has already fired the shot.
    ASSERT_TRUE(s->shooted);
    EXPECT_EQ(s->targets.size(), 2u);
    EXPECT_TRUE(at<Help>("Companion")->isDead());
    // The Blood child can be looked up only while the whole companion is still there, so this
    // comes before the step that splits him.
    EXPECT_FALSE(shown("Companion", "Blood"));
    EXPECT_TRUE(at<Enemy1>("Gunman")->isDead);
    EXPECT_FALSE(shown("Turret", "ReadyEffect"));
    EXPECT_TRUE(shown("Turret", "ShootEffect"));

    // The flash: 30 units from the turret along the beam object's forward, fading to nothing.
    LineRenderer* flash = at<LineRenderer>("Turret/Laser");
    ASSERT_EQ(flash->positionCount(), 2);
    glm::vec3 from = GameObject::find("Turret")->transform().position();
    EXPECT_NEAR(glm::distance(flash->getPosition(0), from), 0.0f, 1e-4f);
    // The beam runs along +x, so its far end differs from the turret's position by 30 in x alone.
    EXPECT_NEAR(glm::distance(flash->getPosition(1), from + glm::vec3(30, 0, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(flash->startWidth, 1.0f);

    steps(1);
    expectCut("Companion");
    expectCut("Gunman");

    // The halves exist after the previous step, and their colliders are checked one step later.
    steps(1);
    for (const char* part : {"Companion_Neg", "Companion_Pos", "Gunman_Neg", "Gunman_Pos"}) {
        SCOPED_TRACE(part);
        GameObject* half = GameObject::find(part);
        ASSERT_NE(half, nullptr);
        EXPECT_FALSE(half->getComponent<Collider>()->enabled());
    }
    // Both halves of a gunman carry an Enemy1 of their own, and it must count as dead too.
    for (const char* part : {"Gunman_Neg", "Gunman_Pos"}) {
        EXPECT_TRUE(at<Enemy1>(part)->isDead) << part;
    }
    // Taken two steps after the shot, as the mark that the later height must exceed.
    const float upperStart = GameObject::find("Gunman_Pos")->transform().position().y;
    // Part way through the fade the width must be clearly between its start of 1 and 0. The two
    // waits add up to 0.2 s, by which time it has to be exactly 0.
    stepSeconds(0.06f);
    EXPECT_GT(flash->startWidth, 0.2f);
    EXPECT_LT(flash->startWidth, 0.8f);
    EXPECT_FLOAT_EQ(flash->endWidth, flash->startWidth);
    stepSeconds(0.14f);
    EXPECT_FLOAT_EQ(flash->startWidth, 0.0f);
    EXPECT_FLOAT_EQ(flash->endWidth, 0.0f);

    // Thrown up and away from the turret, both uppers come down beside their lower halves and
    // rest with their cut on the floor; no half keeps a body to fall through it.
    EXPECT_GT(GameObject::find("Gunman_Pos")->transform().position().y, upperStart);
    stepSeconds(1.5f);
    // A half keeps its origin at the feet of the whole character. A lower half at rest therefore
    // sits at y = 0, while an upper half cut at height 0.8 has its origin at -0.8 once the cut
    // touches the floor.
    const float cut = s->shootAnchor->transform().position().y;
    for (const char* name : {"Companion", "Gunman"}) {
        SCOPED_TRACE(name);
        const GameObject* lower = GameObject::find(std::string(name) + "_Neg");
        const GameObject* upper = GameObject::find(std::string(name) + "_Pos");
        EXPECT_EQ(lower->getComponentInChildren<Rigidbody>(), nullptr);
        EXPECT_EQ(upper->getComponentInChildren<Rigidbody>(), nullptr);
        EXPECT_NEAR(lower->transform().position().y, 0.0f, 0.02f);
        EXPECT_NEAR(upper->transform().position().y, -cut, 0.02f) << "the cut on the floor";
        const float turretX = GameObject::find("Turret")->transform().position().x;
        // Distances are measured from the turret: the upper half must lie at least 0.2 farther
        // away than the lower one.
        EXPECT_GT(std::abs(upper->transform().position().x - turretX),
                  std::abs(lower->transform().position().x - turretX) + 0.2f);
    }
}

TEST_F(LaserShooterTest, AfterItsOneShotTheTurretIgnoresLaterCrossings) {
    // Late starts inactive, so the first shot finds the man alone. GameObject::find cannot reach
    // inactive objects, which is why rootNamed fetches him below.
    loadScene(turret(0.8f) + "," + man(0) + "," + companion("Late", -2, 0, false));
    ASSERT_TRUE(shooter()->shooted);
    steps(3);
    GameObject* late = rootNamed("Late");
    ASSERT_NE(late, nullptr);
    late->setActive(true);
    // He now stands at x = -2, right on the line at 0.8, for half a second. That would be ample
    // time for a second shot.
    stepSeconds(0.5f);
    ASSERT_NE(at<Help>("Late"), nullptr);
    EXPECT_FALSE(at<Help>("Late")->isDead());
    EXPECT_FALSE(at<Sliceable>("Late")->isCut());
}

}  // namespace
}  // namespace glintmoor
