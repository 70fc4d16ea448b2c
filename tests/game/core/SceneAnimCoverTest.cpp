/*
 * Runs the two cover managers, which hide the screen while one scene gives way to another, in a
 * live engine frame by frame. A transition closes the cover, loads the target scene, clears
 * isAnimating a frame later and then opens; the tests stop at points along that path to check
 * state, animation and the scenes loaded so far. Other cases cover failed loads, unrelated loads,
 * open dialogs, a paused game and the choice of cover by LevelManager. The covers are held by
 * reference across scene loads, so they have to outlive the scene that was active when they were
 * fetched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/ui/dialogs/DialogController.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

class SceneAnimCoverTest : public LevelFixture {
protected:
    // Both managers are looked up once the level has started, and a fatal failure here skips the
    // test body, so the tests may dereference Instance() without checking. The recorder is created
    // last, which keeps the starting scene out of its lists.
    void SetUp() override {
        PrefManager::setSmallLevel("ICE", 2);
        startLevel();
        ASSERT_NE(SceneAnimCoverManager::Instance(), nullptr);
        ASSERT_NE(SceneAnimCoverManager2::Instance(), nullptr);
        loads = std::make_unique<LoadRecorder>(engine);
    }

    // The frame numbers and names of the scene loads since the fixture started.
    struct LoadRecorder {
        explicit LoadRecorder(Engine& e) : engine(e) {
            id = e.scenes().addSceneLoadedListener([this](const std::string& name) {
                names.push_back(name);
                frames.push_back(engine.frameCount());
            });
        }
        // The listener captures the recorder itself, so it must be unregistered before the
        // recorder's vectors are destroyed. The engine has to outlive the recorder for this call.
        ~LoadRecorder() { engine.scenes().removeSceneLoadedListener(id); }
        Engine& engine;
        std::size_t id = 0;
        std::vector<std::string> names;
        std::vector<std::uint64_t> frames;
    };
    std::unique_ptr<LoadRecorder> loads;

    // Runs frames until the cover manager is idle again, at most five seconds.
    template <class Cover>
    void untilIdle(Cover& cover) {
        // The frame limit turns a transition that never ends into a failed expectation instead of
        // a hanging test.
        for (int i = 0; i < 320 && cover.isAnimating; ++i) {
            frames(1);
        }
        EXPECT_FALSE(cover.isAnimating);
    }
};

TEST_F(SceneAnimCoverTest, ASecondRequestDuringATransitionIsIgnored) {
    SceneAnimCoverManager& cover = *SceneAnimCoverManager::Instance();
    cover.LoadScene("ALevel11");
    frames(3);
    // Arrives while ALevel11 is still on its way. The request is dropped, not queued: the target
    // name stays the same and only one load is ever recorded.
    cover.LoadScene("ALevel12");
    EXPECT_EQ(cover.sceneName, "ALevel11");
    untilIdle(cover);
    EXPECT_EQ(loads->names, std::vector<std::string>{"ALevel11"});
    EXPECT_EQ(engine.scenes().activeScene().name(), "ALevel11");
}

// A scene that cannot be loaded leaves the level running: the cover comes off it again, and the
// next transition is taken.
TEST_F(SceneAnimCoverTest, ACoverOverASceneThatCannotLoadOpensOnTheSceneThatStays) {
    SceneAnimCoverManager& cover = *SceneAnimCoverManager::Instance();
    const std::string level = engine.scenes().activeScene().name();
    LogCapture log;
    cover.LoadScene("ALevel9999");
    untilIdle(cover);
    EXPECT_TRUE(loads->names.empty());
    EXPECT_EQ(engine.scenes().activeScene().name(), level);
    EXPECT_TRUE(log.contains("could not be loaded; the cover opens")) << log.joined();
    // isAnimating falls before the opening animation has finished, so a second is allowed for the
    // cover to reach Open.
    seconds(1.0f);
    EXPECT_TRUE(cover.coverAnim->isInState("Open"));
    cover.LoadScene("ALevel12");
    untilIdle(cover);
    EXPECT_EQ(loads->names, std::vector<std::string>{"ALevel12"});
}

TEST_F(SceneAnimCoverTest, TheCoverClosesLoadsAndOpensOneFrameAfterTheTargetLoaded) {
    SceneAnimCoverManager2& cover = *SceneAnimCoverManager2::Instance();
    Animator& anim = *cover.coverAnim;
    cover.LoadScene("ALevel12");
    frames(1);
    EXPECT_TRUE(anim.isInState("Closing"));
    // The limit applies to the engine's total frame count, not to frames spent in this loop. If it
    // runs out, the assertion after the loop reports the missing load.
    while (loads->names.empty() && engine.frameCount() < 400) {
        frames(1);
    }
    ASSERT_EQ(loads->names, std::vector<std::string>{"ALevel12"});
    // Follows the end of the transition frame by frame: in the frame of the load the cover is
    // still busy and closed, one frame later isAnimating is false, and one more frame passes
    // before the animator is seen in Opening.
    EXPECT_TRUE(cover.isAnimating) << "still closed in the frame of the load";
    EXPECT_FALSE(anim.isInState("Opening"));
    frames(1);
    EXPECT_FALSE(cover.isAnimating);
    frames(1);
    EXPECT_TRUE(anim.isInState("Opening"));
    seconds(0.5f);
    EXPECT_TRUE(anim.isInState("Open"));
}

TEST_F(SceneAnimCoverTest, TheOpenDialogsCloseOnceTheScreenIsCovered) {
    DialogController& dialogs = *DialogController::instance();
    Dialog* fail = dialogs.GetDialog(DialogType::Fail, "");
    ASSERT_NE(fail, nullptr);
    dialogs.ShowDialog(fail, DialogShow::OVER_CURRENT);
    // How many scenes had loaded when the dialog began to close.
    std::vector<std::size_t> closedAt;
    int tag = 0;
    // Notes how many scenes had loaded at the moment of closing. The expected single 0 means
    // closed once and before the load; a 1 would mean the dialog lasted into the new scene.
    fail->onDialogClosed.add(
        &tag, [this, &closedAt](Dialog*) { closedAt.push_back(loads->names.size()); });
    SceneAnimCoverManager::Instance()->LoadScene("ALevel11");
    frames(2);
    EXPECT_TRUE(closedAt.empty()) << "closing, not yet covered";
    while (loads->names.empty() && engine.frameCount() < 400) {
        frames(1);
    }
    ASSERT_EQ(loads->names, std::vector<std::string>{"ALevel11"});
    EXPECT_EQ(closedAt, std::vector<std::size_t>{0}) << "closed by the cover, before the load";
}

TEST_F(SceneAnimCoverTest, ALoadOfAnotherSceneDoesNotEndTheTransition) {
    SceneAnimCoverManager& cover = *SceneAnimCoverManager::Instance();
    // Sets the fields by hand to imitate a transition waiting for ALevel12. Loading ALevel11 must
    // not finish it, so the cover has to compare the loaded scene's name with its target.
    cover.isAnimating = true;
    cover.sceneName = "ALevel12";
    ASSERT_TRUE(engine.scenes().loadSceneNow("ALevel11"));
    frames(3);
    EXPECT_TRUE(cover.isAnimating);
    EXPECT_FALSE(cover.coverAnim->isInState("Opening"));
}

TEST_F(SceneAnimCoverTest, ThePausedGameRunsAgainOnceTheNextSceneLoads) {
    // With the time scale at 0, scaled time stands still. The transition must reach its load all
    // the same, and the scale is back at 1 afterwards.
    Time::setTimeScale(0.0f);
    SceneAnimCoverManager::Instance()->LoadScene("ALevel11");
    untilIdle(*SceneAnimCoverManager::Instance());
    EXPECT_EQ(engine.scenes().activeScene().name(), "ALevel11");
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SceneAnimCoverTest, LevelProgressionPicksTheCoverBySceneAnimBig) {
    LevelManager& levels = LevelManager::Instance();
    levels.finishSmallLevelCount = 0;
    // The flag picks the cover: true takes the first manager, false the second, and the bonus
    // scene uses the first again. The counter picks the scene, 0 leading to ALevel11 and 1 to
    // ALevel12.
    ASSERT_TRUE(levels.goToLevel(true));
    EXPECT_TRUE(SceneAnimCoverManager::Instance()->isAnimating);
    EXPECT_FALSE(SceneAnimCoverManager2::Instance()->isAnimating);
    untilIdle(*SceneAnimCoverManager::Instance());

    levels.finishSmallLevelCount = 1;
    ASSERT_TRUE(levels.goToLevel(false));
    EXPECT_FALSE(SceneAnimCoverManager::Instance()->isAnimating);
    EXPECT_EQ(SceneAnimCoverManager2::Instance()->sceneName, "ALevel12");
    // Each transition is run to its end before the next begins, since a cover that is still
    // animating ignores new requests.
    untilIdle(*SceneAnimCoverManager2::Instance());

    ASSERT_TRUE(levels.goToBonus());
    EXPECT_EQ(SceneAnimCoverManager::Instance()->sceneName, "ABonus1");
    untilIdle(*SceneAnimCoverManager::Instance());
    EXPECT_EQ(loads->names, (std::vector<std::string>{"ALevel11", "ALevel12", "ABonus1"}));
}

}  // namespace
}  // namespace glintmoor
