/*
 * Drives two probe hands in a test level through picking, tutorials and the feedback of press and
 * release. A pick goes through the hand's onTapDown and onTapUp, is published as HAND_SELECT, and
 * shows in the hands' materials and animator states and in the controller's current hand. Touches
 * stay blocked from the pick until a frame after its release, so the number of frames run between
 * steps matters throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/hands/Hand.h"
#include "game/scenes/GameController.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

// Both hands are looked up afresh on each start, so pointers taken before a reload must not be
// kept.
class HandTest : public LevelFixture {
protected:
    // Loads the test level and runs the frame of the start-up tap on the default hand.
    void startPastTheTutorials() {
        // Stored before the level loads: with two small ICE levels done no tutorial starts,
        // whereas a bare start() lands in the first one.
        PrefManager::setSmallLevel("ICE", 2);
        start();
    }
    void start() {
        controller = startLevel();
        arm = find<ProbeHand>("Arm");
        moveArm = find<ProbeMoveHand>("MoveArm");
        ASSERT_NE(arm, nullptr);
        ASSERT_NE(moveArm, nullptr);
        // This frame runs the start-up tap, which past the tutorials leaves touches blocked. Tests
        // that need them run one more frame.
        frames(1);
    }

    // Reads the first renderer only, and gives an empty name if it has no material.
    static std::string material(Hand& hand) {
        auto shared = hand.renders.at(0)->sharedMaterial();
        return shared != nullptr ? shared->name() : "";
    }
    static std::string state(Hand& hand) { return hand.animator->currentStateName(); }

    int count(const std::vector<std::string>& clips, const std::string& clip) {
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }

    // Presses and releases the finger at a world point, one frame each.
    void tapAt(const glm::vec3& world) {
        // The tap goes through the screen position and the input queue, so the game itself finds
        // what lies under the finger. Calling onTapDown directly would skip that search. Queued
        // input is handled by a frame, hence one after each event.
        glm::vec3 screen = Camera::main()->worldToScreenPoint(world);
        Input::queuePointerDown(glm::vec2(screen));
        frames(1);
        Input::queuePointerUp(glm::vec2(screen));
        frames(1);
    }

    GameController* controller = nullptr;
    ProbeHand* arm = nullptr;
    ProbeMoveHand* moveArm = nullptr;
};

TEST_F(HandTest, AtTheStartTheDefaultHandIsPickedAndTouchesComeBackAFrameLater) {
    startPastTheTutorials();
    EXPECT_EQ(controller->hand.get(), arm);
    // Idle and select materials go with the animator states, so both are checked on both hands.
    EXPECT_EQ(state(*arm), "Selected");
    EXPECT_EQ(material(*arm), "TestHand/select");
    EXPECT_EQ(state(*moveArm), "Idle");
    EXPECT_EQ(material(*moveArm), "TestHand/idle");
    EXPECT_EQ(count(effectsPlayed(), "Audio/handChange"), 1);
    EXPECT_FALSE(controller->interactable) << "the start-up tap blocks its own frame";
    frames(1);
    EXPECT_TRUE(controller->interactable);
}

TEST_F(HandTest, DuringTheFirstTutorialTouchingAHandDoesNothing) {
    start();
    ASSERT_TRUE(controller->isGuideLevel1);
    int published = 0;
    // Only the address of `tag` counts: it identifies the subscriber. The callback refers to
    // locals, so it must be unsubscribed before they go out of scope.
    int tag = 0;
    MessageManager::instance().Subscribe(MessageManager::HAND_SELECT, &tag,
                                         [&](Hand*) { ++published; });
    moveArm->onTapDown();
    moveArm->onTapUp();
    frames(1);
    MessageManager::instance().Unsubscribe(MessageManager::HAND_SELECT, &tag);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(state(*arm), "Authored") << "not even the start-up tap picked a hand";
    EXPECT_EQ(material(*arm), "TestHand/idle");
    EXPECT_EQ(count(effectsPlayed(), "Audio/handChange"), 0);
    // With no pick made, nothing blocked the touches, and the default hand is current all the
    // same.
    EXPECT_TRUE(controller->interactable);
    EXPECT_EQ(controller->hand.get(), arm);
}

TEST_F(HandTest, PickingAHandIdlesTheOtherInTheSamePublishAndBlocksTouchesTillAfterRelease) {
    startPastTheTutorials();
    frames(1);
    std::vector<std::string> seen;
    int tag = 0;
    // Materials are read inside the callback, so the strings record how both hands look during the
    // publish, not a frame later.
    MessageManager::instance().Subscribe(MessageManager::HAND_SELECT, &tag, [&](Hand* picked) {
        seen.push_back(picked->gameObject().name() + " arm=" + material(*arm) +
                       " move=" + material(*moveArm));
    });
    // The move arm comes twice to show that picking the current hand again publishes and plays its
    // sound again.
    for (Hand* hand : std::vector<Hand*>{moveArm, moveArm, arm}) {
        hand->onTapDown();
        EXPECT_FALSE(controller->interactable);
        hand->onTapUp();
        EXPECT_FALSE(controller->interactable);
        frames(1);
        EXPECT_TRUE(controller->interactable);
    }
    MessageManager::instance().Unsubscribe(MessageManager::HAND_SELECT, &tag);
    EXPECT_EQ(seen, (std::vector<std::string>{"MoveArm arm=TestHand/idle move=TestHand/select",
                                              "MoveArm arm=TestHand/idle move=TestHand/select",
                                              "Arm arm=TestHand/select move=TestHand/idle"}));
    EXPECT_EQ(count(effectsPlayed(), "Audio/handChange"), 4) << "the start-up tap and three";
    EXPECT_EQ(controller->hand.get(), arm);
}

TEST_F(HandTest, TheTouchThatPicksAHandNeverReachesItsPower) {
    startPastTheTutorials();
    frames(1);
    tapAt(moveArm->transform().position());
    EXPECT_EQ(controller->hand.get(), moveArm);
    // Four counts that start at zero and only grow can sum to zero only if none of them moved.
    EXPECT_EQ(moveArm->downs + moveArm->ups + arm->downs + arm->ups, 0);
    // The release was handled within tapAt's last frame, so touches need one more before they
    // count. The next tap, away from the hands, then reaches the picked one.
    frames(1);
    tapAt(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(moveArm->downs, 1);
    EXPECT_EQ(moveArm->ups, 1);
    EXPECT_EQ(arm->downs, 0);
}

TEST_F(HandTest, PressAndReleaseFeedbackFollowsTheSwitches) {
    struct Case {
        bool sound;
        bool vibrate;
        bool animator;
    };
    // Sound and vibration are switched separately, and the animator is taken away in two cases to
    // show that the other feedback does not depend on it.
    for (const Case& c : {Case{true, true, true}, Case{false, true, true}, Case{true, false, false},
                          Case{false, false, false}}) {
        // Each flag prints as 1 or 0, so the second case is traced as "011".
        SCOPED_TRACE(std::to_string(c.sound) + std::to_string(c.vibrate) +
                     std::to_string(c.animator));
        PrefManager::setSoundEnable(c.sound);
        PrefManager::setVibrateEnable(c.vibrate);
        startPastTheTutorials();
        frames(1);
        if (!c.animator) {
            // Destroyed at once, so it is already gone when the press arrives. From here state()
            // may not be called on this arm, which is why the state checks are conditional.
            Object::destroyImmediate(arm->animator.get());
        }
        // The start-up tap has already caused feedback of its own; clearing it leaves only what
        // the press and release below produce.
        Vibrator::instance().clearRequests();
        engine.service<AudioMixer>().clearEvents();

        // Handed straight to the controller, the press uses the current hand's power and picks
        // nothing.
        controller->onPointerDown(PointerEvent{});
        frames(1);
        EXPECT_EQ(vibrations(), c.vibrate ? std::vector<int>{10} : std::vector<int>{});
        if (c.animator) {
            EXPECT_EQ(state(*arm), "Attack");
        }
        // The source loops while the finger is down, but only with sound on. After the release it
        // must be silent in every case.
        EXPECT_EQ(arm->audioSource->isPlaying(), c.sound);
        EXPECT_EQ(arm->audioSource->loop, c.sound);

        controller->onPointerUp(PointerEvent{{}, 0, PointerEvent::Phase::Up});
        frames(1);
        if (c.animator) {
            EXPECT_EQ(state(*arm), "Selected");
        }
        EXPECT_FALSE(arm->audioSource->isPlaying());
        // Read once after the release, this list covers the whole touch: with sound on, each of
        // the two clips played exactly once.
        std::vector<std::string> played = effectsPlayed();
        EXPECT_EQ(count(played, "TestHand/shoot"), c.sound ? 1 : 0);
        EXPECT_EQ(count(played, "TestHand/shootEnd"), c.sound ? 1 : 0);
        EXPECT_EQ(material(*arm), "TestHand/select");
    }
}

}  // namespace
}  // namespace glintmoor
