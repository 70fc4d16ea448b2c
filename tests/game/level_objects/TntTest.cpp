/*
 * Sets off an explosive by a knock, a direct call and a fire beam, checks the blast's reach, push
 * and effects, and then checks what speed a drag leaves behind on release. Scenes are put together
 * from text fragments and advanced in physics steps. An explosion is recognised by the object no
 * longer being found, so the tests let at least one step pass before asking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/HandDealFire.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Tnt.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

class TntTest : public HazardFixture {
protected:
    // An explosive of side 0.8 held still on the floor, so a contact's relative speed is the
    // other body's own.
    static std::string tnt(float x, const std::string& set = "") {
        // The "set" object stays open after the Rigidbody entry so that further entries can be
        // joined to it. The caller therefore passes bare members such as "Tnt": {...}, without
        // outer braces or a leading comma.
        return placed("Hazard/Tnt", "Tnt", x, 0.4f,
                      R"("set": {"Rigidbody": {"useGravity": false})" +
                          (set.empty() ? "" : ", " + set) + "}");
    }
    bool exploded() { return GameObject::find("Tnt") == nullptr; }
};

TEST_F(TntTest, AKnockAtOrAboveTheTriggerSpeedSetsItOff) {
    struct Case {
        float threshold;
        float speed;
        bool explodes;
    };
    // The pairs straddle each threshold: 5.0 goes off and 4.9 does not, so equality counts as
    // enough. The cases at 8 show that the value set in the scene is the one used.
    for (Case c : {Case{5.0f, 5.0f, true}, Case{5.0f, 4.9f, false}, Case{5.0f, 7.0f, true},
                   Case{8.0f, 7.9f, false}, Case{8.0f, 8.0f, true}}) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", speed " +
                     std::to_string(c.speed));
        // The box flies straight down at a steady speed and meets the explosive's top.
        loadScene(tnt(0, R"("Tnt": {"explodeTriggerSpeed": )" + num(c.threshold) + "}") + "," +
                  placed("Props/Crate", "Box", 0, 1.5f,
                         R"("set": {"Rigidbody": {"useGravity": false}})"));
        // Without gravity the speed at contact is exactly the one set here. The gap is 0.2, from
        // the crate's underside at 1.0 to the top at 0.8, so even 4.9 units a second closes it in
        // about 0.04 s, well within the 0.3 s allowed.
        at<Rigidbody>("Box")->setVelocity(glm::vec3(0.0f, -c.speed, 0.0f));
        // Only the difference is compared, so sounds played in earlier cases do not matter.
        int sounds = played("tnt");
        stepSeconds(0.3f);
        EXPECT_EQ(exploded(), c.explodes);
        EXPECT_EQ(played("tnt") - sounds, c.explodes ? 1 : 0);
        EXPECT_EQ(GameObject::find("TntExplosion") != nullptr, c.explodes);
    }
}

TEST_F(TntTest, TheBlastReachesThroughWallsAndPushesBodiesAway) {
    loadScene(
        tnt(0) + "," + placed("Props/Wall", "Wall", 1.2f, 1.5f) + "," + man(2.5f) + "," +
        placed("Enemy/Enemy1", "Gunman", -2.5f, 0) + "," + companion("Far", -5.5f) + "," +
        placed("Props/Crate", "Box", 0, 2.5f, R"("set": {"Rigidbody": {"useGravity": false}})"));
    Man* target = at<Man>("Man");
    // The deaths are checked before any step runs, so they must happen within this call. The wall
    // stands between the blast and the man, while the companion at 5.5 is out of reach.
    at<Tnt>("Tnt")->explode();
    EXPECT_TRUE(target->isDead());
    EXPECT_FALSE(shown("Man", "Blood"));
    EXPECT_TRUE(at<Enemy1>("Gunman")->isDead);
    EXPECT_FALSE(shown("Gunman", "Blood"));
    EXPECT_FALSE(at<Help>("Far")->isDead());

    steps(1);
    EXPECT_TRUE(exploded());
    GameObject* effect = GameObject::find("TntExplosion");
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(glm::distance(effect->transform().position(), glm::vec3(0, 0.4f, 0)), 0.0f, 1e-4f);
    // 2000 units of force for one step move a body of mass 1 at 40 units a second.
    glm::vec3 v = at<Rigidbody>("Box")->velocity();
    EXPECT_GT(v.y, 30.0f);
    EXPECT_NEAR(v.x, 0.0f, 1.0f);
}

TEST_F(TntTest, TheFireBeamSetsItOffOnceHoweverOftenItHits) {
    loadScene(tnt(0));
    HandDealFire* receiver = at<HandDealFire>("Tnt");
    ASSERT_NE(receiver, nullptr);
    receiver->onFire();
    // No step separates the two hits, so the object is still there to receive the second one, yet
    // only one sound may be played.
    receiver->onFire();
    steps(1);
    EXPECT_TRUE(exploded());
    EXPECT_EQ(played("tnt"), 1);
}

TEST_F(TntTest, ReleasingADragThrowsItWithTheLastStepsSpeedUnlessTheFingerRested) {
    struct Case {
        const char* what;
        float restSeconds;
        float timeScale;
        bool thrown;
    };
    // A rest of 0.18 s still throws and one of 0.25 s does not, so the limit lies between them.
    // The paused case must behave like the plain rest, which requires the rest to be measured in
    // real time.
    for (Case c : {Case{"at once", 0.0f, 1.0f, true}, Case{"soon", 0.18f, 1.0f, true},
                   Case{"after a rest", 0.25f, 1.0f, false},
                   Case{"after a rest in a paused game", 0.25f, 0.0f, false}}) {
        SCOPED_TRACE(c.what);
        loadScene(tnt(0));
        Tnt* t = at<Tnt>("Tnt");
        Rigidbody* body = at<Rigidbody>("Tnt");
        t->onDragBegin({0, 1, 0});
        steps(2);
        t->onDrag({0.5f, 1, 0});
        float before = Time::realtimeSinceStartup();
        steps(3);
        t->onDrag({1.5f, 1.5f, 0});
        float elapsed = Time::realtimeSinceStartup() - before;
        // Three positions were given, counting the start of the drag, but only the last two
        // remain, the older one first.
        ASSERT_EQ(t->cachePos.size(), 2u);
        EXPECT_EQ(t->cachePos[0], glm::vec3(0.5f, 1, 0));

        Time::setTimeScale(c.timeScale);
        stepSeconds(c.restSeconds);
        Time::setTimeScale(1.0f);
        // Clears what the drag left in the body, so the speed found afterwards comes from the
        // release alone.
        body->setVelocity(glm::vec3(0.0f));
        t->onDragEnd();
        // The last two samples differ by (1, 0.5). Divided by the real time between them, say 0.06
        // s, that would give about (16.7, 8.3).
        glm::vec3 expected = c.thrown ? glm::vec3(1.0f, 0.5f, 0.0f) / elapsed : glm::vec3(0.0f);
        EXPECT_NEAR(glm::distance(body->velocity(), expected), 0.0f, 1e-2f);
    }
}

TEST_F(TntTest, ADragOfOneSampleIsNoThrow) {
    loadScene(tnt(0));
    Tnt* t = at<Tnt>("Tnt");
    Rigidbody* body = at<Rigidbody>("Tnt");
    t->onDragBegin({0, 1, 0});
    glm::vec3 before = body->velocity();
    t->onDragEnd();
    EXPECT_EQ(body->velocity(), before);
}

}  // namespace
}  // namespace glintmoor
