/*
 * Follows the man through a level: the lock goes, he runs the path, and he ends by winning, dying
 * or getting stuck. Tests free him by making the lock disappear or by calling Escape, then run
 * frames until a condition holds or a set time has passed. Outcomes are read from the controller
 * and from the logged entries. Since the win and the failure by death come two seconds after their
 * cause, several tests check just before and just after that moment. The last tests cover the
 * tutorial's hold on the lock and the coins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/data/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneQuery.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Money.h"
#include "game/scenes/GameController.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

// Starts a level and keeps its controller and man for the test. The man pointer belongs to the
// scene just started, so a test that starts again gets a fresh one.
class ManTest : public LevelFixture {
protected:
    // Passing false leaves the stored progress alone, so that the level opens in the first
    // tutorial step, where the lock does not give way.
    void start(bool pastTutorials = true) {
        if (pastTutorials) {
            PrefManager::setSmallLevel("ICE", 2);
        }
        controller = startLevel();
        frames(2);
        man = SceneQuery::findObjectOfType<Man>();
        ASSERT_NE(man, nullptr);
    }

    // Runs frames until `done` holds, at most `limit` seconds; the seconds it took.
    template <class F>
    float runUntil(F done, float limit = 8.0f) {
        // The condition is tested before a frame is run, so one that already holds returns 0. At
        // the limit the test is marked as failed but goes on, and the time is returned all the
        // same.
        float elapsed = 0.0f;
        while (!done() && elapsed < limit) {
            frames(1);
            elapsed += kFrame;
        }
        EXPECT_TRUE(done()) << "not reached within " << limit << " s";
        return elapsed;
    }

    // Counts the entries logged under a name, so that a level ending twice shows up as 2.
    int ends(const std::string& name) { return static_cast<int>(entriesNamed(name).size()); }

    GameController* controller = nullptr;
    Man* man = nullptr;
};

TEST_F(ManTest, AFreedManRunsThePathAndWinsTwoSecondsAfterEnteringTheDoor) {
    // A run of one small level: the win opens the win dialog over this scene.
    PrefManager::setCurrentLevel(1);
    auto config = std::make_shared<RemoteConfig>();
    config->smallLevelCount = 1;
    RemoteConfig::setInstance(config);
    start();
    auto* lock = SceneQuery::findObjectOfType<Lock>();
    ASSERT_NE(lock, nullptr);
    Door* door = SceneQuery::findObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    // The door's animation waits for the man: its animator is off until he enters.
    EXPECT_FALSE(door->animator->enabled());
    Vibrator::instance().clearRequests();

    lock->disappear();
    frames(1);
    EXPECT_EQ(SceneQuery::findObjectOfType<Lock>(), nullptr);
    EXPECT_TRUE(man->hasStartEscape);
    EXPECT_TRUE(man->animator->isInState("Run"));
    frames(10);
    EXPECT_NEAR(man->rb->velocity().x, Man::moveSpeed, 1e-3f);
    EXPECT_NEAR(man->transform().forward().x, 1.0f, 1e-3f) << "facing the run";

    runUntil([&] { return man->win; });
    EXPECT_GT(man->transform().position().x, 3.0f);
    EXPECT_TRUE(door->animator->enabled());
    EXPECT_EQ(vibrations(), (std::vector<int>{20, 20})) << "the coin on the way, then the door";

    // Time counts from the frame in which win was first seen. This stops two frames short of two
    // seconds, and the next two frames complete them.
    seconds(2.0f - 2 * kFrame);
    EXPECT_FALSE(controller->isOver);
    frames(2);
    EXPECT_TRUE(controller->isOver);
    EXPECT_EQ(ends("Level_Complete"), 1);

    // He runs on to the last point of the path and stops there.
    seconds(2.0f);
    EXPECT_FALSE(man->isRoutineRunning(Man::escapeRoutine));
    EXPECT_NEAR(man->rb->velocity().x, 0.0f, 1e-3f);
    EXPECT_GT(man->transform().position().x, 5.9f);
}

TEST_F(ManTest, AManKilledWithinTwoSecondsOfTheDoorStillWins) {
    start();
    SceneQuery::findObjectOfType<Lock>()->disappear();
    runUntil([&] { return man->win; });
    // He dies 0.5 s after the door, so a failure would be due at 2.5 s. Waiting until 3.5 s covers
    // both that and the win at 2 s.
    seconds(0.5f);
    man->Die(true);
    seconds(3.0f);
    EXPECT_EQ(ends("Level_Complete"), 1);
    EXPECT_EQ(ends("Level_Fail"), 0);
}

TEST_F(ManTest, DeathIsFinalAndFailsTheLevelTwoSecondsLater) {
    struct Case {
        const char* brush;
        bool showBlood;
        const char* sound;
    };
    for (const Case& c : {Case{"1", true, "Audio/dieMan0"}, Case{"2", false, "Audio/dieWoman2"}}) {
        SCOPED_TRACE(c.brush);
        PrefManager::setCurrentBrush(c.brush);
        start();
        // Starting the level may leave events behind, so the record is emptied to hold just those
        // of this escape and death.
        engine.service<AudioMixer>().clearEvents();
        Vibrator::instance().clearRequests();
        SceneQuery::findObjectOfType<Lock>()->disappear();
        // He is already running when he dies, so the test also shows that death stops the escape
        // routine.
        frames(5);
        man->Die(c.showBlood);
        // With the opposite argument, a second death that counted would flip the blood and add a
        // sound and a vibration.
        man->Die(!c.showBlood);
        frames(1);
        EXPECT_TRUE(man->isDead());
        EXPECT_FALSE(man->isRoutineRunning(Man::escapeRoutine));
        // The body is gone, while the collider stays on the object and is merely switched off.
        EXPECT_FALSE(man->rb);
        EXPECT_FALSE(man->animator->enabled());
        EXPECT_FALSE(man->gameObject().getComponent<Collider>()->enabled());
        EXPECT_EQ(man->blood->activeSelf(), c.showBlood);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.sound});
        EXPECT_EQ(vibrations(), std::vector<int>{20});

        // One frame has run since the death, so this ends one frame before the two seconds are up.
        seconds(2.0f - 2 * kFrame);
        EXPECT_FALSE(controller->isOver);
        frames(1);
        EXPECT_TRUE(controller->isOver);
        EXPECT_EQ(reports().back(), "progression level001 Fail");
    }
}

TEST_F(ManTest, APathThatEndsBeforeTheDoorStartsOverAtItsFirstPoint) {
    PrefManager::setSmallLevel("ICE", 2);
    loadLevel();
    GameObject::find("Point0")->transform().setPosition(glm::vec3(-1.0f, 0.0f, 0.0f));
    GameObject::find("Point1")->transform().setPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    frames(3);
    man = SceneQuery::findObjectOfType<Man>();
    ASSERT_NE(man, nullptr);
    SceneQuery::findObjectOfType<Lock>()->disappear();
    runUntil([&] { return man->pathIndex >= 3; });
    EXPECT_FALSE(man->win);
    EXPECT_LT(man->transform().position().x, 1.5f);
    // The points are at -1 and 1, so he stays within half a unit of that stretch. He may be
    // heading either way when the loop ends, hence the absolute value below.
    EXPECT_GT(man->transform().position().x, -1.5f);
    EXPECT_NEAR(std::abs(man->transform().forward().x), 1.0f, 1e-3f);
}

// A man who cannot get on (a crate jammed ahead of him, a block in the way) does not run on the
// spot for ever: the level is failed, and its fail dialog offers the retry.
TEST_F(ManTest, AManStuckOnTheWayFailsTheLevel) {
    start();
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    // Centred on x = 0 and 0.4 wide, the wall has its near face at -0.2, which he must not pass.
    wall->addComponent<BoxCollider>()->size = glm::vec3(0.4f, 2.0f, 2.0f);
    SceneQuery::findObjectOfType<Lock>()->disappear();
    float took = runUntil([&] { return controller->isOver; });
    EXPECT_EQ(ends("Level_Fail"), 1);
    // Being stuck fails the level without killing him, unlike the other failures here.
    EXPECT_FALSE(man->isDead());
    EXPECT_LT(man->transform().position().x, -0.2f);
    // Most of it is the wait: he reaches the wall within a second.
    EXPECT_GT(took, Man::stuckSeconds);
    EXPECT_LT(took, Man::stuckSeconds + 1.5f);
}

TEST_F(ManTest, TheSkinnedManTakesOverARunningEscape) {
    start();
    // Starts the run without touching the lock, so the escape is under way when the man is
    // replaced.
    man->Escape();
    controller->onManChanged();
    frames(1);
    Man* skinned = SceneQuery::findObjectOfType<Man>();
    ASSERT_NE(skinned, nullptr);
    // The earlier pointer is compared only as an address and is not followed, since its man has
    // been replaced.
    EXPECT_NE(skinned, man);
    EXPECT_TRUE(skinned->hasStartEscape);
    EXPECT_TRUE(skinned->isRoutineRunning(Man::escapeRoutine));
}

TEST_F(ManTest, TheLockHoldsInTheFirstTutorialStepAndEndsTheSecond) {
    start(false);
    ASSERT_TRUE(controller->isGuideLevel1);
    auto* lock = SceneQuery::findObjectOfType<Lock>();
    lock->disappear();
    // A frame passes first, so that a lock that did give way would be gone by the check.
    frames(1);
    EXPECT_EQ(SceneQuery::findObjectOfType<Lock>(), lock);
    EXPECT_FALSE(man->hasStartEscape);

    controller->onGuideFinish1();
    frames(1);
    EXPECT_TRUE(controller->isGuideLevel2);
    EXPECT_EQ(GameObject::find("Guide1"), nullptr);
    ASSERT_NE(GameObject::find("Guide2"), nullptr);

    // The same call that was refused in the first step now removes the lock, ends the tutorial and
    // frees the man.
    lock->disappear();
    frames(1);
    EXPECT_FALSE(controller->isGuideLevel2);
    EXPECT_EQ(GameObject::find("Guide2"), nullptr);
    EXPECT_EQ(SceneQuery::findObjectOfType<Lock>(), nullptr);
    EXPECT_TRUE(man->hasStartEscape);
}

TEST_F(ManTest, CoinsOnThePathPayTenEachOnce) {
    start();
    // This coin joins the one already on the path, which is why two payments are expected below.
    Resources::instantiate("Level/Coin", glm::vec3(1.5f, 0.8f, 0.0f),
                           glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    SceneQuery::findObjectOfType<Lock>()->disappear();
    runUntil([&] { return man->win; });
    EXPECT_EQ(controller->bonusCoinCount, 2 * Money::addCoinCount);
    EXPECT_EQ(SceneQuery::findObjectOfType<Money>(), nullptr);
    int effects = 0;
    // Walks through all objects because both effects share one name. The comparison adds 1 for
    // each match.
    engine.forEachObject([&](GameObject& g) { effects += g.name() == "CoinEffect"; });
    EXPECT_EQ(effects, 2);
    EXPECT_EQ(vibrations(), (std::vector<int>{20, 20, 20})) << "two coins, then the door";
}

TEST_F(ManTest, ACoinTouchedTwiceInOneFramePaysOnce) {
    start();
    auto* coin = SceneQuery::findObjectOfType<Money>();
    ASSERT_NE(coin, nullptr);
    Collider* body = man->gameObject().getComponent<Collider>();
    // The handler is called directly, with no frame between the calls, so the coin is still there
    // for the second touch and has to refuse it itself.
    coin->onTriggerEnter(*body);
    coin->onTriggerEnter(*body);
    EXPECT_EQ(controller->bonusCoinCount, Money::addCoinCount);
    Collider* floor = GameObject::find("Floor")->getComponent<Collider>();
    auto* other = Resources::instantiate("Level/Coin")->getComponent<Money>();
    other->onTriggerEnter(*floor);
    EXPECT_FALSE(other->used) << "only the man collects";
}

}  // namespace
}  // namespace glintmoor
