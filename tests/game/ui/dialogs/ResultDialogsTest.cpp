/*
 * Plays levels to their end and checks the win and fail dialogs that follow: the reward and its
 * multiplier, the progress meter, the saved counters, and the way to the next scene. win()
 * prepares the saved state, starts a level, triggers the win and returns the dialog; the tests
 * then let simulated time pass and press buttons. Results are read from the dialog's widgets, from
 * PrefManager, from the scene covers and from captured log lines. Since much of the dialog is
 * timed, the waits are chosen to fall just before or just after an expected change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/scenes/GameController.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogFail.h"
#include "game/ui/dialogs/DialogUnlockMan.h"
#include "game/ui/dialogs/DialogWin.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

// Its presence in the captured log tells whether an interstitial was asked for, even when no ad is
// loaded to be shown.
constexpr const char* kInterstitial = "vrd AdsManager.showInterstitial(level)";

// The result dialogs as a level opens them: past the tutorials, the shipped templates.
class ResultDialogsTest : public LevelFixture {
protected:
    ResultDialogsTest() { PrefManager::setSmallLevel("ICE", 2); }

    // Wins the last small level of a run (or a bonus scene) with `coins` picked up, and runs the
    // dialog's first frame.
    DialogWin* win(int currentLevel, const std::string& scene = "TestLevel", int coins = 0) {
        PrefManager::setCurrentLevel(currentLevel);
        // Level 0 is a run of two small levels and later ones take their length from the
        // configuration. Setting the finished count to length - 1 makes the coming win the last of
        // the run; for level 0 that is one done and one to go.
        const int length = currentLevel == 0 ? 2 : RemoteConfig::Instance()->smallLevelCount;
        if (scene == "TestLevel") {
            LevelManager::Instance().finishSmallLevelCount = length - 1;
        }
        GameController* controller = startLevel(scene);
        if (controller == nullptr) {
            return nullptr;
        }
        // The count belongs to the controller just created, so it is set after the level starts
        // and before onWin() works out the reward.
        controller->bonusCoinCount = coins;
        controller->onWin();
        auto* dialog = dynamic_cast<DialogWin*>(DialogController::instance()->current.get());
        frames(1);
        return dialog;
    }

    // Holds the pointer still at `x` on the bar, the size of a marker so that its middle sits
    // exactly where a marker's does.
    void placePointer(DialogWin& dialog, float x) {
        // A running animator would move the pointer again on the next frame.
        dialog.pointerAnimator->setEnabled(false);
        RectTransform* pointer = RectTransform::of(*dialog.pointer);
        const RectTransform* marker = RectTransform::of(*dialog.segmentItems[0]);
        // With the same pivot and size as a marker, equal anchored positions mean equal middles,
        // so x can be compared with markerX() directly.
        pointer->pivot = marker->pivot;
        pointer->sizeDelta = marker->sizeDelta;
        pointer->anchoredPosition = {x, marker->anchoredPosition.y};
        // The dialog reads the pointer as frames run, so the new factor is only visible after
        // them.
        frames(2);
    }
    float markerX(DialogWin& dialog, std::size_t i) {
        return RectTransform::of(*dialog.segmentItems[i])->anchoredPosition.x;
    }

    void rewardVideo(const std::string& from) { watchRewardedVideo(from); }

    LogCapture log;
};

TEST_F(ResultDialogsTest, ThePointerPicksTheSegmentWhoseLeftMarkerItHasPassed) {
    DialogWin* dialog = win(1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->segmentItems.size(), dialog->multFactor.size());
    EXPECT_EQ(dialog->baseAddNumTxt->text, "80");
    placePointer(*dialog, markerX(*dialog, 3));
    EXPECT_EQ(dialog->adsMultFactor, 8) << "exactly on a marker is that marker's segment";
    // The base of 80 times the factor 8.
    EXPECT_EQ(dialog->videoAddNumTxt->text, "640");
    // Half a unit to the left falls back into segment 2, whose factor is 5.
    placePointer(*dialog, markerX(*dialog, 3) - 0.5f);
    EXPECT_EQ(dialog->adsMultFactor, 5);
    placePointer(*dialog, markerX(*dialog, 6) + 20.0f);
    EXPECT_EQ(dialog->adsMultFactor, 2);
    placePointer(*dialog, markerX(*dialog, 0) - 10.0f);
    EXPECT_EQ(dialog->adsMultFactor, 2) << "left of every marker, the last reading stands";
    EXPECT_EQ(dialog->videoAddNumTxt->text, "160");
}

TEST_F(ResultDialogsTest, TheRewardIsPaidOnceWhateverIsPressed) {
    DialogWin* dialog = win(1, "TestLevel", 20);
    ASSERT_NE(dialog, nullptr);
    // 80 for the win plus the 20 coins picked up.
    EXPECT_EQ(dialog->baseAddNumTxt->text, "100");
    // The continue button appears only after a delay, so the press has to wait for it.
    seconds(2.6f);
    ASSERT_TRUE(dialog->nextBtn->gameObject().activeInHierarchy());
    dialog->nextBtn->click();
    EXPECT_FALSE(dialog->adsBtn->interactable);
    EXPECT_FALSE(dialog->nextBtn->interactable);
    // Both buttons are disabled by now, so these clicks must leave the payout at a single 100.
    dialog->adsBtn->click();
    dialog->nextBtn->click();
    // A video that completes late (started before the continue press) pays nothing more.
    rewardVideo(DialogWin::videoFrom);
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), 100);
    EXPECT_TRUE(log.contains(kInterstitial));
    EXPECT_TRUE(SceneAnimCoverManager::Instance()->isAnimating);
    EXPECT_EQ(SceneAnimCoverManager::Instance()->sceneName, "Compose");
}

// The interstitial after a win waits for the home screen: while the cover closes and the scene
// loads behind it, nothing freezes the game.
TEST_F(ResultDialogsTest, TheInterstitialAfterAWinWaitsUntilTheHomeScreenHasLoaded) {
    ASSERT_TRUE(readyRewardedVideo());
    PrefManager::setCurrentLevel(5);
    AdsManager& ads = AdsManager::Instance();
    ads.levelTimes = 100;
    // The ad is loaded before the level starts, so if it appears late, that is due to the scene
    // change and not to loading.
    ads.loadInterstitial();
    ASSERT_TRUE(runUntil([&ads] { return ads.isInterstitialReady(); }));
    DialogWin* dialog = win(5);
    ASSERT_NE(dialog, nullptr);
    seconds(2.6f);
    dialog->nextBtn->click();
    bool shownWhileLoading = false;
    // The condition runs again and again while frames pass, so besides ending the wait it notes
    // whether an ad was ever up while the cover was moving or the home scene was not yet active.
    const bool shown = runUntil(
        [&] {
            const bool loading = SceneAnimCoverManager::Instance()->isAnimating ||
                                 engine.scenes().activeScene().name() != "Compose";
            shownWhileLoading = shownWhileLoading || (loading && ads.isAdShowing());
            return ads.isAdShowing();
        },
        60 * 10);
    EXPECT_TRUE(log.contains(kInterstitial));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(shownWhileLoading);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Compose");
    // Waits until the ad has closed, so the test does not end with one still on screen.
    ASSERT_TRUE(runUntil([&ads] { return !ads.isAdShowing(); }));
}

TEST_F(ResultDialogsTest, AVideoPaysTheMultipliedSumAlone) {
    DialogWin* dialog = win(1, "TestLevel", 10);
    ASSERT_NE(dialog, nullptr);
    seconds(0.7f);
    // One unit past marker 2 selects the factor 5.
    placePointer(*dialog, markerX(*dialog, 2) + 1.0f);
    // No video is ready: the tip shows and the pointer keeps going.
    dialog->adsBtn->click();
    ASSERT_NE(NoAdsTips::current(), nullptr);
    EXPECT_FALSE(NoAdsTips::current()->text().empty());
    EXPECT_TRUE(dialog->canUpdateVideoAddNum);
    seconds(2.5f);
    EXPECT_EQ(NoAdsTips::current(), nullptr) << "the tip goes after a while";

    dialog->stopMark();
    // A completion reported under another name must not pay; only the dialog's own name counts.
    rewardVideo("skip");
    rewardVideo(DialogWin::videoFrom);
    EXPECT_TRUE(dialog->videoShowed);
    EXPECT_FALSE(dialog->nextBtn->interactable);
    seconds(1.0f);
    // 80 plus 10 coins makes 90, times 5 is 450. The plain 90 is not added on top.
    EXPECT_EQ(PrefManager::getcoin(), 5 * 90);
    EXPECT_FALSE(log.contains(kInterstitial)) << "a watched video spares the interstitial";
    EXPECT_EQ(SceneAnimCoverManager::Instance()->sceneName, "Compose");
}

TEST_F(ResultDialogsTest, TheFirstLevelPaysItsMultiplierWithoutAVideo) {
    DialogWin* dialog = win(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isFistLevel);
    EXPECT_FALSE(dialog->adsIcon->activeSelf());
    placePointer(*dialog, markerX(*dialog, 3));
    // Well beyond the delay after which later levels show the continue button.
    seconds(5.0f);
    EXPECT_FALSE(dialog->nextBtn->gameObject().activeSelf()) << "the multiplier is the way on";
    dialog->adsBtn->click();
    EXPECT_EQ(NoAdsTips::current(), nullptr) << "no video is needed";
    seconds(1.0f);
    // 80 times the factor 8 of segment 3.
    EXPECT_EQ(PrefManager::getcoin(), 640);
    EXPECT_FALSE(log.contains(kInterstitial));
    EXPECT_EQ(PrefManager::getCurrentLevel(), 1);
}

// Winning a run raises the level by one and the small level by the run's length, while a bonus
// scene raises only the bonus counter. In this table the review request goes with a level counter
// that reads 2 after the win, whichever kind of scene was won.
TEST_F(ResultDialogsTest, TheWinMovesTheLevelCountersOnAndAsksForAReviewAtTheSecondLevel) {
    struct Case {
        std::string scene;
        int currentBefore;
        int currentAfter;
        int smallAfter;
        int bonusAfter;
        bool review;
    };
    const int length = RemoteConfig::Instance()->smallLevelCount;
    for (const Case& c :
         {Case{"TestLevel", 1, 2, 2 + length, 0, true},
          Case{"TestLevel", 2, 3, 2 + length, 0, false}, Case{"ABonusTest", 1, 1, 2, 1, false},
          Case{"ABonusTest", 2, 2, 2, 1, true}}) {
        SCOPED_TRACE(c.scene + " at level " + std::to_string(c.currentBefore));
        // Saved values carry over from one case to the next, so the counters are set back each
        // time.
        PrefManager::setSmallLevel("ICE", 2);
        PrefManager::setBonusLevel("ICE", 0);
        log.lines.clear();
        ASSERT_NE(win(c.currentBefore, c.scene), nullptr);
        EXPECT_EQ(PrefManager::getCurrentLevel(), c.currentAfter);
        EXPECT_EQ(PrefManager::getSmallLevel("ICE"), c.smallAfter);
        EXPECT_EQ(PrefManager::getBonusLevel("ICE"), c.bonusAfter);
        // Counters are kept per key, so progress under "ICE" must not touch "FIRE".
        EXPECT_EQ(PrefManager::getSmallLevel("FIRE"), 0);
        // A review request is the store's flow run by its own surviving object.
        GameObject* review = GameObject::find("GPReview");
        EXPECT_EQ(review != nullptr, c.review);
        if (review != nullptr) {
            // The object outlives scene changes, so it is removed at once; otherwise the next case
            // would find it and see a request that was never made.
            Object::destroyImmediate(review);
        }
    }
}

TEST_F(ResultDialogsTest, TheFifthFillOfTheMeterCompletesTheManAndSparesTheInterstitial) {
    PrefManager::setProgressManValue(0.8f);
    DialogWin* dialog = win(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->manProgressBg->sprite, "ManProgress/JY-101");
    EXPECT_EQ(dialog->manProgressImg->sprite, "ManProgress/JY-101-2");
    EXPECT_EQ(dialog->manProgressTxt->text, "80%");
    EXPECT_FALSE(dialog->secondContentObj->activeSelf()) << "the reward part waits for the meter";
    // The saved meter is moved on as soon as the dialog opens: 0.8 plus a fifth fills it, so it
    // wraps to 0 and the index steps up. The widgets still show 80% and catch up through the
    // animation.
    EXPECT_FLOAT_EQ(PrefManager::getProgressManValue(), 0.0f);
    EXPECT_EQ(PrefManager::getProgressManIndex(), 1);
    seconds(0.6f);
    EXPECT_EQ(dialog->manProgressTxt->text, "100%");
    EXPECT_FLOAT_EQ(dialog->manProgressImg->fillAmount, 1.0f);
    // Set although no video was watched, which is what keeps the interstitial away after the
    // continue press below.
    EXPECT_TRUE(dialog->videoShowed);
    auto* offer = dynamic_cast<DialogUnlockMan*>(DialogController::instance()->current.get());
    ASSERT_NE(offer, nullptr) << "the completed man is offered at once";
    EXPECT_EQ(offer->manID, "101");
    EXPECT_TRUE(dialog->secondContentObj->activeSelf());
    // Together with the 0.6 s above this makes 2.4 s, and the next wait takes it to 2.55 s, so the
    // button appears between the two.
    seconds(1.8f);
    EXPECT_FALSE(dialog->nextBtn->gameObject().activeSelf()) << "2.4 s";
    seconds(0.15f);
    ASSERT_TRUE(dialog->nextBtn->gameObject().activeSelf()) << "2.55 s";
    dialog->onNext();
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), 80);
    EXPECT_FALSE(log.contains(kInterstitial));
    seconds(2.0f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "Compose");

    // The next skin starts from nothing, a fifth at a time.
    ASSERT_NE(win(4), nullptr);
    seconds(0.6f);
    auto* next = dynamic_cast<DialogWin*>(DialogController::instance()->current.get());
    ASSERT_NE(next, nullptr);
    // The index saved by the previous win selects the second sprite.
    EXPECT_EQ(next->manProgressBg->sprite, "ManProgress/JY-102");
    EXPECT_EQ(next->manProgressTxt->text, "20%");
    EXPECT_FLOAT_EQ(PrefManager::getProgressManValue(), 0.2f);
}

TEST_F(ResultDialogsTest, WithEveryProgressManEarnedTheMeterHidesAndContinueComesAfterTwoSeconds) {
    // With this index no progress man is left to earn, so the meter is skipped and the index must
    // not move any further.
    PrefManager::setProgressManIndex(6);
    DialogWin* dialog = win(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->manProgressBg->gameObject().activeSelf());
    EXPECT_TRUE(dialog->secondContentObj->activeSelf());
    EXPECT_EQ(PrefManager::getProgressManIndex(), 6);
    // The reward part is there from the start, so the button comes about half a second sooner than
    // when the meter has to fill first: not yet at 1.9 s, visible at 2.05 s.
    seconds(1.9f);
    EXPECT_FALSE(dialog->nextBtn->gameObject().activeSelf());
    seconds(0.15f);
    EXPECT_TRUE(dialog->nextBtn->gameObject().activeSelf());
}

TEST_F(ResultDialogsTest, TheFailDialogGoesHomeOrReplaysTheLevel) {
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "replay");
        GameController* controller = startLevel();
        ASSERT_NE(controller, nullptr);
        // Tracks the first attempt's controller, so the replay can be shown to have replaced it
        // rather than reused it.
        const Ref<GameController> attempt(controller);
        controller->onFail();
        auto* fail = dynamic_cast<DialogFail*>(DialogController::instance()->current.get());
        ASSERT_NE(fail, nullptr);
        // Gives the dialog time to finish appearing before its button is pressed.
        frames(30);
        Transform* button =
            fail->transform().find(home ? "Panel/ButtonHome" : "Panel/ButtonReplay");
        ASSERT_NE(button, nullptr);
        button->gameObject().getComponent<Button>()->click();
        if (home) {
            EXPECT_TRUE(SceneAnimCoverManager::Instance()->isAnimating);
            EXPECT_EQ(SceneAnimCoverManager::Instance()->sceneName, "Compose");
            seconds(1.5f);
            EXPECT_EQ(engine.scenes().activeScene().name(), "Compose");
        } else {
            // Replaying uses the second cover manager and leaves the first one idle, whereas going
            // home uses the first.
            EXPECT_TRUE(SceneAnimCoverManager2::Instance()->isAnimating);
            EXPECT_FALSE(SceneAnimCoverManager::Instance()->isAnimating);
            seconds(1.5f);
            EXPECT_EQ(engine.scenes().activeScene().name(), "TestLevel");
            // The old controller is gone (its address may well be the new one's).
            EXPECT_FALSE(attempt) << "a fresh attempt";
            EXPECT_NE(GameController::current(), nullptr);
        }
        // On either way out the scene change must leave no dialog current.
        EXPECT_EQ(DialogController::instance()->current.get(), nullptr);
    }
}

}  // namespace
}  // namespace glintmoor
