/*
 * Checks how the two kinds of gunman watch, shoot, freeze, defend themselves and die. Each test
 * joins pieces of scene text, loads them, then moves time on with steps or stepSeconds and looks
 * objects up by name. A gunman who can see the man shoots during the load itself, so tests that
 * need him quiet put an object named Blocker between the two and remove it when the watch should
 * find its target. The sight line shows what the watch meets on both sides, and it is empty once
 * he can no longer fire.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/beams/Hovl_Laser2_Enemy.h"
#include "game/hands/HandDealFire.h"
#include "game/hands/HandDealMove.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/HandDealIce.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/Man.h"
#include "tests/game/level_objects/HazardFixture.h"

namespace glintmoor {
namespace {

class EnemyTest : public HazardFixture {
protected:
    // Both kinds read alike from outside.
    struct GunmanState {
        bool shooted;
        bool isDead;
        // Not owned: it points into the loaded scene and must not be kept past the next loadScene.
        Hovl_Laser2_Enemy* laser;
    };
    // The flags are copies from the moment of the call, so a test must call again to see a later
    // change, while the laser pointer leads to the live object. A gunman holds one of the two
    // components, so a null from the first lookup leads on to the second.
    GunmanState gunman(const std::string& name) {
        if (auto* e = at<Enemy1>(name)) {
            return {e->shooted, e->isDead, e->laser.get()};
        }
        if (auto* e = at<Enemy2>(name)) {
            return {e->shooted, e->isDead, e->laser.get()};
        }
        // Records the failure but lets the test run on, with a null laser that callers have to
        // expect.
        ADD_FAILURE() << "no gunman " << name;
        return {false, false, nullptr};
    }
};

TEST_F(EnemyTest, SeesTheManOnEitherSideTurnsToHimAndShoots) {
    struct Case {
        const char* kind;
        float manX;
        float facing;  // x of the gunman's forward axis
    };
    for (Case c : {Case{"Enemy1", -4.0f, -1.0f}, Case{"Enemy1", 4.0f, 1.0f},
                   Case{"Enemy2", -4.0f, -1.0f}, Case{"Enemy2", 4.0f, 1.0f}}) {
        SCOPED_TRACE(std::string(c.kind) + " man at " + std::to_string(c.manX));
        // Authored facing right, so the man on the left is behind him.
        loadScene(placed(std::string("Enemy/") + c.kind, "Gunman", 0, 0) + "," + man(c.manX));
        // No step is run between the load and these checks: the turn, the shot and the death have
        // all happened by the time loadScene returns.
        Man* target = at<Man>("Man");
        ASSERT_NE(target, nullptr);
        EXPECT_TRUE(target->isDead());
        EXPECT_TRUE(shown("Man", "Blood"));

        GunmanState g = gunman("Gunman");
        EXPECT_TRUE(g.shooted);
        GameObject* self = GameObject::find("Gunman");
        EXPECT_NEAR(self->transform().forward().x, c.facing, 1e-4f);
        // The animator enters the new state a step after the shot.
        steps(1);
        EXPECT_EQ(self->getComponent<Animator>()->currentStateName(), "Shoot");

        ASSERT_NE(g.laser, nullptr);
        EXPECT_TRUE(g.laser->gameObject().activeSelf());
        // The man has settled a little on the floor since.
        EXPECT_NEAR(g.laser->MaxLength,
                    glm::distance(g.laser->transform().position(), target->transform().position()),
                    0.01f);
        // The beam fades out half a second after the shot.
        stepSeconds(0.44f);
        // One step and 0.44 seconds have passed since the load, still short of the half second.
        EXPECT_FALSE(g.laser->UpdateSaver);
        // Brings the time to a little over 0.54 seconds, so the two checks hold the fade between
        // these limits.
        stepSeconds(0.1f);
        EXPECT_TRUE(g.laser->UpdateSaver);
        EXPECT_TRUE(g.laser->startDissovle);
    }
}

TEST_F(EnemyTest, TheShotKillsEveryCompanionBetweenButNoneBeyondTheMan) {
    // Along x the order is gunman 0, Near 2, man 4, Far 6.5. Near does not block the view as a
    // crate or wall would, and the shot ends at the man, so it does not get as far as Far.
    loadScene(placed("Enemy/Enemy1", "Gunman", 0, 0) + "," + companion("Near", 2) + "," + man(4) +
              "," + companion("Far", 6.5f));
    EXPECT_TRUE(at<Man>("Man")->isDead());
    EXPECT_TRUE(at<Help>("Near")->isDead());
    EXPECT_TRUE(shown("Near", "Blood"));
    EXPECT_FALSE(at<Help>("Far")->isDead());
}

TEST_F(EnemyTest, SolidThingsInTheLineOfSightBlockItUntilTheyGo) {
    const std::string crate = placed("Props/Crate", "Blocker", 2, 1.5f,
                                     R"("scale": [0.5, 3, 1], "set": {"Rigidbody": {"mass": 50}})");
    const std::string wall = placed("Props/Wall", "Blocker", 2, 1.5f);
    for (const std::string& blocker : {crate, wall}) {
        SCOPED_TRACE(blocker);
        loadScene(placed("Enemy/Enemy1", "Gunman", 0, 0) + "," + blocker + "," + man(4));
        // Thirty steps give the watch many chances to see past the blocker before the checks.
        steps(30);
        EXPECT_FALSE(at<Man>("Man")->isDead());
        EXPECT_FALSE(gunman("Gunman").shooted);

        Object::destroy(GameObject::find("Blocker"));
        // Leaves time for the blocker to go and for the watch to look again.
        steps(2);
        EXPECT_TRUE(at<Man>("Man")->isDead());
        EXPECT_TRUE(gunman("Gunman").shooted);
    }
}

// The watch keeps what its rays met while nothing on its line moves: what falls into the line and
// what the game slides out of it count at once, and the sight line drawn is, frame after frame,
// the one fresh rays give.
TEST_F(EnemyTest, TheWatchSeesWhatMovesIntoAndOutOfItsLine) {
    // Only the wall stands on the line at first. The crate starts at a height of 8 above x = 1,
    // nearer to the gunman, and has yet to fall.
    loadScene(placed("Enemy/Enemy2", "Gunman", 0, 0) + "," +
              placed("Props/Wall", "Blocker", 2, 1.5f) + "," + man(4) + "," +
              placed("Props/Crate", "Crate", 1, 8, R"("scale": [0.5, 3, 1])"));
    Enemy2* gunman = at<Enemy2>("Gunman");
    // The next frame draws what fresh rays meet now: its watch comes before its physics step.
    auto drawsWhatFreshRaysMeet = [&](int frames) {
        // The expected ends are taken before each step and compared exactly, since the same rays
        // from the same muzzle should give the same points. A kept result that has gone stale
        // shows up in the very frame it happens.
        for (int i = 0; i < frames; ++i) {
            SCOPED_TRACE(i);
            const glm::vec3 muzzle = gunman->shootAnchor->transform().position();
            const glm::vec3 behind = Gunman::sightEnd(muzzle, {-1, 0, 0});
            const glm::vec3 ahead = Gunman::sightEnd(muzzle, {1, 0, 0});
            steps(1);
            // A failed assertion here leaves only the lambda, and the test goes on after the call.
            ASSERT_EQ(gunman->sight->positionCount(), 2);
            EXPECT_EQ(gunman->sight->getPosition(0), behind);
            EXPECT_EQ(gunman->sight->getPosition(1), ahead);
        }
    };
    steps(1);
    EXPECT_NEAR(gunman->sight->getPosition(1).x, 1.8f, 1e-3f) << "the wall's near face";
    // The crate falls in front of the wall and settles there.
    drawsWhatFreshRaysMeet(100);
    // The wall's face is at 1.8, so an end below 1.5 cannot come from the wall.
    EXPECT_LT(gunman->sight->getPosition(1).x, 1.5f) << "the crate stops the watch";

    // The wall slid away by the game changes nothing while the crate still blocks...
    GameObject::find("Blocker")->transform().setPosition({2.0f, 20.0f, 0.0f});
    drawsWhatFreshRaysMeet(5);
    EXPECT_FALSE(at<Man>("Man")->isDead());
    // ...and the crate slid away shows the man.
    GameObject::find("Crate")->transform().setPosition({-6.0f, 1.5f, 0.0f});
    // The crate now stands six units to the left of the gunman, which leaves the right side open.
    // Both blockers were moved rather than destroyed, so the watch has to notice a changed
    // position as well as a missing object.
    steps(2);
    EXPECT_TRUE(at<Man>("Man")->isDead());
    EXPECT_TRUE(gunman->shooted);
}

TEST_F(EnemyTest, AFrozenGunmanNeverFiresWhenTheManComesIntoView) {
    loadScene(placed("Enemy/Enemy1", "Gunman", 0, 0) + "," +
              placed("Props/Wall", "Blocker", 2, 1.5f) + "," + man(4));
    GameObject* self = GameObject::find("Gunman");
    HandDealIce* receiver = self->getComponent<HandDealIce>();
    ASSERT_NE(receiver, nullptr);
    // He must be frozen while the wall still hides the man, or he would fire first.
    receiver->toIce();
    steps(1);
    EXPECT_TRUE(shown("Gunman", "Ice"));
    // Freezing removes the body itself, so code that runs after it cannot count on finding a
    // Rigidbody.
    EXPECT_EQ(self->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(at<Enemy1>("Gunman")->sight->positionCount(), 0) << "no watch, no sight line";
    steps(2);
    EXPECT_EQ(self->getComponent<Animator>()->currentStateName(), "Ice");

    Object::destroy(GameObject::find("Blocker"));
    // A full second in plain view, where a gunman who is not frozen fires within two steps.
    stepSeconds(1.0f);
    EXPECT_FALSE(at<Man>("Man")->isDead());
    EXPECT_FALSE(gunman("Gunman").shooted);
    EXPECT_FALSE(gunman("Gunman").laser->gameObject().activeSelf());
}

TEST_F(EnemyTest, DeathTakesTheGunmanOutOfPlayWithTheBloodAsAsked) {
    for (const char* kind : {"Enemy1", "Enemy2"}) {
        for (bool showBlood : {true, false}) {
            SCOPED_TRACE(std::string(kind) + (showBlood ? " with blood" : " without blood"));
            loadScene(placed(std::string("Enemy/") + kind, "Gunman", 0, 0));
            GameObject* self = GameObject::find("Gunman");
            // Requests from an earlier pass would otherwise stay in the list, which is compared as
            // a whole with a single pulse of 20.
            Vibrator::instance().clearRequests();
            // The sounds are not cleared but counted before and after, so the check rests on the
            // difference. The pattern accepts any of the four death clips.
            int deathSounds = 0;
            for (const std::string& clip : effectsPlayed()) {
                deathSounds += std::regex_search(clip, std::regex("dieMan[1-4]")) ? 1 : 0;
            }
            if (auto* e = self->getComponent<Enemy1>()) {
                e->die(showBlood);
            } else {
                self->getComponent<Enemy2>()->die(showBlood);
            }
            steps(1);
            EXPECT_TRUE(gunman("Gunman").isDead);
            EXPECT_EQ(shown("Gunman", "Blood"), showBlood);
            // A body out of play keeps its collider and animator, both switched off, but loses its
            // Rigidbody.
            EXPECT_FALSE(self->getComponent<Collider>()->enabled());
            EXPECT_FALSE(self->getComponent<Animator>()->enabled());
            EXPECT_EQ(self->getComponent<Rigidbody>(), nullptr);
            int after = 0;
            for (const std::string& clip : effectsPlayed()) {
                after += std::regex_search(clip, std::regex("dieMan[1-4]")) ? 1 : 0;
            }
            EXPECT_EQ(after, deathSounds + 1);
            EXPECT_EQ(vibrations(), std::vector<int>{20});
            // He topples backwards about his feet, away from where he faced.
            const glm::vec3 feet = self->transform().position();
            // Read before the fall has gone far: as he tips onto his back his forward axis swings
            // upwards, and its x would no longer tell which way he faced.
            const float facing = self->transform().forward().x;
            stepSeconds(DeathPose::kFallSeconds + 0.05f);
            // Facing right, his up axis goes from (0, 1, 0) to (-1, 0, 0); facing left, it ends at
            // +1.
            EXPECT_NEAR(self->transform().up().x, facing >= 0.0f ? -1.0f : 1.0f, 1e-3f);
            // Lying on his back on the floor he stood on.
            EXPECT_NEAR(self->transform().position().x, feet.x, 1e-4f);
            EXPECT_NEAR(self->transform().position().y, feet.y + DeathPose::kLyingLift, 0.02f);
        }
    }
}

TEST_F(EnemyTest, AFrozenGunmanIsABlockOfIceThatStopsTheMan) {
    loadScene(placed("Enemy/Enemy1", "Gunman", 0, 0) + "," +
              placed("Props/Wall", "Blocker", -1, 1.5f) + "," + man(-3) + R"(,
        {"name": "RunPath", "children": [{"name": "P0", "position": [6, 0, 0]}]})");
    // The ice comes before the wall goes, so the gunman has no moment in which he sees the man and
    // can shoot.
    at<Enemy1>("Gunman")->toIce();
    Object::destroy(GameObject::find("Blocker"));
    steps(1);
    // The path's only point is at x = 6, beyond the gunman at 0, so the man starting from -3 has
    // to run into the block.
    at<Man>("Man")->Escape();
    stepSeconds(2.0f);
    const float x = GameObject::find("Man")->transform().position().x;
    // The two limits belong together: the first shows he did not get through, the second that he
    // really ran and was not held back near his start.
    EXPECT_LT(x, -0.4f) << "the man stops against the block";
    EXPECT_GT(x, -1.2f) << "and gets up to it";
    EXPECT_FALSE(at<Man>("Man")->isDead());
}

// The line of his watch is drawn from the first thing that stops it on one side to the first on
// the other, and goes when he can no longer fire.
TEST_F(EnemyTest, TheSightLineRunsBetweenWhatStopsTheWatchUntilHeFires) {
    loadScene(placed("Enemy/Enemy2", "Gunman", 0, 0) + "," +
              placed("Props/Wall", "Blocker", 2, 1.5f) + "," + man(4));
    Enemy2* gunman = at<Enemy2>("Gunman");
    ASSERT_TRUE(gunman->sight);
    // The line gets its points when the watch runs, so a step is needed before reading them.
    steps(1);
    ASSERT_EQ(gunman->sight->positionCount(), 2);
    const glm::vec3 left = gunman->sight->getPosition(0);
    const glm::vec3 right = gunman->sight->getPosition(1);
    EXPECT_NEAR(right.x, 1.8f, 1e-3f) << "the wall's near face";
    const glm::vec3 muzzle = gunman->shootAnchor->transform().position();
    // With nothing to stop it, the ray ends at its full reach from the muzzle rather than giving
    // no point.
    EXPECT_NEAR(left.x, muzzle.x - Gunman::sightReach, 1e-3f) << "nothing on the left";
    EXPECT_NEAR(left.y, muzzle.y, 1e-4f);

    Object::destroy(GameObject::find("Blocker"));
    steps(2);
    EXPECT_TRUE(gunman->shooted);
    // A line without points draws nothing, which is how it disappears after the shot.
    EXPECT_EQ(gunman->sight->positionCount(), 0);
}

TEST_F(EnemyTest, TheArmouredGunmanReactsOncePerSecondToAnyPower) {
    loadScene(placed("Enemy/Enemy2", "Gunman", 0, 0));
    GameObject* self = GameObject::find("Gunman");
    Enemy2* enemy = self->getComponent<Enemy2>();
    ASSERT_TRUE(enemy->defenseEffect);
    GameObject* effect = enemy->defenseEffect.get();
    EXPECT_FALSE(effect->activeSelf());

    // Every power reaches him through his own receivers only.
    self->getComponent<HandDealFire>()->onFire();
    self->getComponent<HandDealIce>()->toIce();
    EXPECT_FALSE(self->getComponent<HandDealMove>()->checkMove());
    steps(2);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_FALSE(enemy->canShowNoActionEffect);
    EXPECT_EQ(played("enemy2Defense"), 1);
    EXPECT_EQ(self->getComponent<Animator>()->currentStateName(), "Defense");
    EXPECT_FALSE(enemy->isDead);
    EXPECT_TRUE(self->getComponent<Collider>()->enabled());

    // Half a second in, another call must neither play the sound again nor restart the second. The
    // effect is still on at about 0.9 seconds and off at about 1.1; a restarted second would have
    // kept it on until 1.5.
    stepSeconds(0.5f);
    enemy->onNoAction();
    EXPECT_EQ(played("enemy2Defense"), 1);
    stepSeconds(0.4f);
    EXPECT_TRUE(effect->activeSelf());

    stepSeconds(0.2f);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_TRUE(enemy->canShowNoActionEffect);
    // The animator follows the end of the effect a little later.
    steps(2);
    EXPECT_EQ(self->getComponent<Animator>()->currentStateName(), "Idle");

    // With the flag set again, the same call that was ignored before now starts a second reaction.
    enemy->onNoAction();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(played("enemy2Defense"), 2);
}

}  // namespace
}  // namespace glintmoor
