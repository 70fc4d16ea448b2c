/*
 * Drives a level through its controller, from scene start over touches to a win, a fail or a
 * replay, and checks what that leaves behind. The effects are spread over saved values in
 * PrefManager, the run's progress in LevelManager, the coin total shared between scenes, the
 * report lines, the two scene covers and the open dialog. Saved values and run state have to be
 * set before the level starts, because the start reads them. Scene changes need simulated time to
 * pass, and afterwards the tests fetch the controller again through GameController::current().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/Man.h"
#include "game/scenes/GameController.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogWin.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

using Lines = std::vector<std::string>;

class GameControllerTest : public LevelFixture {
protected:
    // Past the first run's tutorials, as every run after the first.
    void pastTheTutorials() { PrefManager::setSmallLevel("ICE", 2); }

    // A missing object gives -1, so an expected count of 0 also proves that the object is there
    // and empty.
    int childCount(const std::string& name) {
        GameObject* object = GameObject::find(name);
        return object != nullptr ? static_cast<int>(object->transform().childCount()) : -1;
    }

    // A Man already marked for destruction is skipped, so a figure that has been replaced is not
    // counted beside its replacement.
    std::vector<Man*> men() {
        std::vector<Man*> out;
        engine.forEachComponent([&](Component& c) {
            if (auto* man = dynamic_cast<Man*>(&c); man != nullptr && !man->isDestroying()) {
                out.push_back(man);
            }
        });
        return out;
    }

    // Watches a rewarded video to its end through the ad network stand-in.
    void rewardVideo(const std::string& from) { watchRewardedVideo(from); }
};

TEST_F(GameControllerTest, LevelStartDressesTheSceneInTheRunsThemeAndSkin) {
    LevelManager::Instance().theme = 2;
    PrefManager::setCurrentBrush("2");
    loadLevel();
    GameObject* oldMan = GameObject::find("Man1");
    ASSERT_NE(oldMan, nullptr);
    // Set between loading and the first frame, because the swap to the skin happens in that frame.
    // The scale of 1.5 must then turn up on Man2, which shows that the replacement takes over the
    // old figure's scale.
    oldMan->transform().setLocalScale(glm::vec3(1.5f));
    frames(1);
    GameController* controller = GameController::current();

    EXPECT_NE(GameObject::find("bg2"), nullptr);
    auto* floor = find<MeshRenderer>("Floor");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(floor->sharedMaterial(), nullptr);
    EXPECT_EQ(floor->sharedMaterial()->name(), "Bg/bg2/floor");
    auto* cap = find<MeshRenderer>("Cap");
    ASSERT_NE(cap, nullptr);
    ASSERT_NE(cap->sharedMaterial(), nullptr);
    EXPECT_EQ(cap->sharedMaterial()->name(), "Bg/bg2/floorTop");

    int doors = 0;
    engine.forEachComponent([&](Component& c) {
        if (auto* door = dynamic_cast<Door*>(&c); door != nullptr && !door->isDestroying()) {
            ++doors;
            EXPECT_EQ(door->transform().position(), glm::vec3(4.5f, 0.0f, 0.0f));
            auto* frame =
                door->transform().find("Frame")->gameObject().getComponent<MeshRenderer>();
            EXPECT_EQ(frame->sharedMaterial()->name(), "Bg/bg2/doorFrame");
        }
    });
    // The checks inside the callback pass silently if no door is visited. The count proves that
    // they ran, and that no second live door is left in the scene.
    EXPECT_EQ(doors, 1);

    std::vector<Man*> skinned = men();
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_EQ(skinned[0]->gameObject().name(), "Man2");
    EXPECT_TRUE(skinned[0]->isWoman);
    EXPECT_EQ(skinned[0]->transform().position(), glm::vec3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(skinned[0]->transform().localScale(), glm::vec3(1.5f));

    ASSERT_TRUE(controller->hand);
    EXPECT_EQ(controller->hand->gameObject().name(), "Arm");
    EXPECT_FALSE(LevelManager::Instance().lastLevelIsBonus);
    EXPECT_FALSE(GameObject::find("UI")->transform().find("BonusTitle")->gameObject().activeSelf());
    // The whole list is compared, so an additional report or a different order at level start
    // fails too.
    EXPECT_EQ(reports(),
              (Lines{"app Level_Started level=TestLevel", "design StartBySence level=TestLevel",
                     "progression level001 Start"}));
}

// Nothing is saved beforehand here, since the first tutorial depends on the untouched save.
TEST_F(GameControllerTest, FirstSmallLevelOfAFreshGameShowsTheFirstTutorialAndTwoDots) {
    GameController* controller = startLevel();
    EXPECT_TRUE(controller->isGuideLevel1);
    ASSERT_TRUE(controller->guideObj);
    EXPECT_EQ(controller->guideObj->name(), "Guide1");
    EXPECT_TRUE(controller->interactable);
    EXPECT_EQ(childCount("LevelInfo"), 2);
}

TEST_F(GameControllerTest, DotsFollowTheRunLength) {
    struct Case {
        int currentLevel;
        int smallLevelCount;
        int dots;
    };
    // At current level 0 the configured length of 3 is not used and the row has 2 dots. From level
    // 1 on the configured value counts, down to 0, which leaves an empty row.
    for (const Case& c : {Case{0, 3, 2}, Case{1, 3, 3}, Case{4, 1, 1}, Case{4, 0, 0}}) {
        // Gives the failing case a readable number: level 1 with 3 small levels is traced as 13,
        // level 4 with 0 as 40.
        SCOPED_TRACE(c.currentLevel * 10 + c.smallLevelCount);
        pastTheTutorials();
        PrefManager::setCurrentLevel(c.currentLevel);
        auto config = std::make_shared<RemoteConfig>();
        config->smallLevelCount = c.smallLevelCount;
        RemoteConfig::setInstance(config);
        startLevel();
        EXPECT_EQ(childCount("LevelInfo"), c.dots);
    }
}

TEST_F(GameControllerTest, DotsShowWhichLevelsOfTheRunArePassedPlayedAndToCome) {
    pastTheTutorials();
    PrefManager::setCurrentLevel(1);
    auto config = std::make_shared<RemoteConfig>();
    config->smallLevelCount = 4;
    RemoteConfig::setInstance(config);
    // With one of four small levels won, the first dot is passed, the second is the current one
    // and the remaining two are still to come.
    LevelManager::Instance().finishSmallLevelCount = 1;
    startLevel();
    Transform* row = GameObject::find("LevelInfo") != nullptr
                         ? &GameObject::find("LevelInfo")->transform()
                         : nullptr;
    ASSERT_NE(row, nullptr);
    std::vector<std::string> pictures;
    for (Transform* dot : row->children()) {
        auto* image = dot->gameObject().getComponent<Image>();
        // A dot without an image still adds an entry, so the list keeps its length and the failure
        // shows which dot is wrong.
        pictures.push_back(image != nullptr ? image->sprite : "no image");
    }
    EXPECT_EQ(pictures, (Lines{"UI/Pictures/dotPassed", "UI/Pictures/dotCurrent",
                               "UI/Pictures/dotReady", "UI/Pictures/dotReady"}));
}

TEST_F(GameControllerTest, ABonusSceneShowsItsBannerAndNoDots) {
    pastTheTutorials();
    startLevel("ABonusTest");
    GameObject* title = GameObject::find("BonusTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->activeSelf());
    // Zero means that the row exists without dots; a scene lacking the row would give -1.
    EXPECT_EQ(childCount("LevelInfo"), 0);
    EXPECT_TRUE(LevelManager::Instance().lastLevelIsBonus);
}

TEST_F(GameControllerTest, SecondSmallLevelOfAFreshGameWaitsForTheMoveHand) {
    // One finished small level on an otherwise fresh save is what selects the move hand's tutorial
    // instead of the first one.
    LevelManager::Instance().finishSmallLevelCount = 1;
    GameController* controller = startLevel();
    frames(2);
    EXPECT_TRUE(controller->isGuideLevel3);
    EXPECT_FALSE(controller->interactable);
    ASSERT_TRUE(controller->guideObj);
    EXPECT_EQ(controller->guideObj->name(), "Guide3");
    auto* arm = find<ProbeHand>("Arm");
    auto* moveArm = find<ProbeMoveHand>("MoveArm");
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(moveArm, nullptr);

    controller->onPointerDown(PointerEvent{});
    arm->onTapDown();
    arm->onTapUp();
    frames(2);
    // The counter stays at 0 although onTapDown was called on the arm directly, so it counts
    // touches passed on by the controller, not taps that select a hand.
    EXPECT_EQ(arm->downs, 0);
    EXPECT_TRUE(controller->isGuideLevel3) << "the default hand does not end the tutorial";
    EXPECT_FALSE(controller->interactable);

    moveArm->onTapDown();
    EXPECT_FALSE(controller->isGuideLevel3);
    EXPECT_EQ(controller->hand.get(), moveArm);
    moveArm->onTapUp();
    // The release does not open the controls at once; they open during the next frame. A test that
    // sends a touch right after onTapUp has to run a frame first.
    EXPECT_FALSE(controller->interactable);
    frames(1);
    EXPECT_TRUE(controller->interactable);
    EXPECT_EQ(GameObject::find("Guide3"), nullptr);
    controller->onPointerDown(PointerEvent{});
    // One, not two: the tap that selected the hand is not part of this count.
    EXPECT_EQ(moveArm->downs, 1);
}

TEST_F(GameControllerTest, HandIntroductionGoesAtTheFirstTouchWhichStillReachesTheHand) {
    pastTheTutorials();
    LevelManager::Instance().handType = HandType::FIRE;
    GameController* controller = startLevel();
    ASSERT_TRUE(controller->guideSkillObj);
    EXPECT_EQ(controller->guideSkillObj->name(), "GuideFIRE");
    // The introduction is marked as seen when it appears, not when the player dismisses it.
    EXPECT_TRUE(PrefManager::isHandDescShowed("FIRE"));
    frames(2);
    ASSERT_TRUE(controller->interactable);

    controller->onPointerDown(PointerEvent{});
    // The controller's reference is empty straight after the touch, while the lookup by name is
    // checked one frame later, once the removal has gone through.
    EXPECT_FALSE(controller->guideSkillObj);
    EXPECT_EQ(find<ProbeHand>("Arm")->downs, 1);
    frames(1);
    EXPECT_EQ(GameObject::find("GuideFIRE"), nullptr);

    startLevel();
    // The level was started again, so the controller is fetched anew instead of using the pointer
    // from the first start.
    EXPECT_FALSE(GameController::current()->guideSkillObj) << "shown once per hand type";
}

TEST_F(GameControllerTest, TouchesReachTheHandOnlyWhileInteractable) {
    pastTheTutorials();
    GameController* controller = startLevel();
    frames(2);
    auto* arm = find<ProbeHand>("Arm");
    controller->interactable = false;
    controller->onPointerDown(PointerEvent{});
    controller->onDrag(PointerEvent{{}, 0, PointerEvent::Phase::Drag});
    controller->onPointerUp(PointerEvent{{}, 0, PointerEvent::Phase::Up});
    // One sum covers the three counters because they count upwards from zero: a total of 0 means
    // that none of them moved.
    EXPECT_EQ(arm->downs + arm->drags + arm->ups, 0);
    controller->interactable = true;
    controller->onPointerDown(PointerEvent{});
    controller->onDrag(PointerEvent{{}, 0, PointerEvent::Phase::Drag});
    controller->onDrag(PointerEvent{{}, 0, PointerEvent::Phase::Drag});
    controller->onPointerUp(PointerEvent{{}, 0, PointerEvent::Phase::Up});
    EXPECT_EQ(arm->downs, 1);
    EXPECT_EQ(arm->drags, 2);
    EXPECT_EQ(arm->ups, 1);
}

TEST_F(GameControllerTest, OnlyTheFirstEndOfALevelCounts) {
    struct Case {
        const char* name;
        std::vector<bool> wins;  // true: onWin, false: onFail
        const char* reported;
        int passed;
    };
    for (const Case& c :
         {Case{"win twice", {true, true}, "app Level_Complete level=TestLevel", 1},
          Case{"win then fail", {true, false}, "app Level_Complete level=TestLevel", 1},
          Case{"fail then win", {false, true}, "app Level_Fail level=TestLevel", 0},
          Case{"fail twice", {false, false}, "app Level_Fail level=TestLevel", 0}}) {
        SCOPED_TRACE(c.name);
        PrefManager::setTotalLevelPassed(0);
        // A win raises this count. Without the reset, a case after a won one would start as the
        // run's last small level and end in the win dialog instead of the next scene.
        LevelManager::Instance().finishSmallLevelCount = 0;
        pastTheTutorials();
        GameController* controller = startLevel();
        // Taken after the start, so the level's own start reports stay out of the comparison.
        std::size_t before = reports().size();
        for (bool win : c.wins) {
            win ? controller->onWin() : controller->onFail();
        }
        Lines ends;
        for (std::size_t i = before; i < reports().size(); ++i) {
            // An ending also writes progression lines; the prefix keeps just the app events, of
            // which exactly one is expected.
            if (reports()[i].starts_with("app ")) {
                ends.push_back(reports()[i]);
            }
        }
        EXPECT_EQ(ends, Lines{c.reported});
        EXPECT_TRUE(controller->isOver);
        // The first ending decides the saved count as well: a win after a fail leaves it at 0, and
        // a second win leaves it at 1.
        EXPECT_EQ(PrefManager::getTotalLevelPassed(), c.passed);
        // Let a light cover started by the win finish before the next case loads its scene.
        seconds(1.5f);
    }
}

TEST_F(GameControllerTest, AWonSmallLevelMovesOnBehindTheLightCoverWithItsCoins) {
    GameController* controller = startLevel();
    // The coins have to be on the controller before onWin, which adds them to the run's total.
    controller->bonusCoinCount = 20;
    controller->onWin();
    EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, 1);
    EXPECT_EQ(GameController::totalBonusCoinCount(), 20);
    ASSERT_NE(SceneAnimCoverManager2::Instance(), nullptr);
    EXPECT_TRUE(SceneAnimCoverManager2::Instance()->isAnimating);
    EXPECT_EQ(SceneAnimCoverManager2::Instance()->sceneName, "ALevel12");
    EXPECT_FALSE(SceneAnimCoverManager::Instance()->isAnimating);
    // The ending is reported under the name the scene started with, although the passed count is
    // already 1. The next scene then starts as level002.
    EXPECT_EQ(reports().back(), "progression level001 Complete");
    EXPECT_EQ(PrefManager::getTotalLevelPassed(), 1);

    // Long enough for the cover to load the next scene and finish. The old controller belongs to
    // the scene that was left, so the checks below go through current().
    seconds(1.0f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "ALevel12");
    EXPECT_FALSE(SceneAnimCoverManager2::Instance()->isAnimating);
    EXPECT_EQ(reports().back(), "progression level002 Start");
    EXPECT_EQ(childCount("LevelInfo"), 2);
    EXPECT_TRUE(GameController::current()->isGuideLevel3);
}

TEST_F(GameControllerTest, TheLastSmallLevelOfARunOpensTheWinDialogWithTheRunsCoins) {
    pastTheTutorials();
    // With a run length of 2 and one small level already won, this win completes the run.
    LevelManager::Instance().finishSmallLevelCount = 1;
    GameController::totalBonusCoinCount() = 10;
    GameController* controller = startLevel();
    controller->bonusCoinCount = 20;
    controller->onWin();
    EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, 2);
    EXPECT_FALSE(SceneAnimCoverManager2::Instance()->isAnimating) << "no next small level";
    ASSERT_NE(DialogController::instance(), nullptr);
    auto* win = dynamic_cast<DialogWin*>(DialogController::instance()->current.get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->bonusCoinCount, 30) << "this scene's coins and the earlier ones of the run";
    // The dialog has taken over the sum of 10 + 20, and the total is cleared so that the next run
    // does not pay these coins again.
    EXPECT_EQ(GameController::totalBonusCoinCount(), 0);
}

// A run is played the way the home screen starts it and the levels end it: only the win dialog
// moves the hand's counter on, so a won run resumes after itself and a failed one replays.
TEST_F(GameControllerTest, RunsResumeFromTheCounterTheWinDialogSaved) {
    pastTheTutorials();
    PrefManager::setCurrentLevel(1);
    LevelManager& levels = LevelManager::Instance();
    // The saved counter picks scenes from this list and wraps around at its end. It starts at 2,
    // so the first run plays entry 2 (21) and then entry 3 % 3 = 0 (11). After the win it is 4,
    // which gives entries 1 and 2, so 12 and 21.
    levels.levelInfo[HandType::ICE] = {11, 12, 21};
    const int length = RemoteConfig::Instance()->smallLevelCount;
    // The expected scene pairs and the counter steps of 2 below hold just for this length.
    ASSERT_EQ(length, 2);
    startLevel();

    // Plays one run to its end: every small level won, or the last one failed.
    auto playRun = [&](bool won) {
        std::vector<std::string> played;
        levels.finishSmallLevelCount = 0;
        EXPECT_TRUE(levels.goToLevel(true));
        for (int i = 0; i < length; ++i) {
            // Gives the cover time to bring in the scene requested by goToLevel or by the previous
            // win, before the controller is looked up.
            seconds(2.0f);
            GameController* controller = GameController::current();
            if (controller == nullptr) {
                // A fatal ASSERT needs a function returning void, and this lambda returns a list,
                // so the failure is recorded and the loop is left by hand.
                ADD_FAILURE() << "no level after " << played.size() << " scenes";
                break;
            }
            played.push_back(engine.scenes().activeScene().name());
            const bool last = i + 1 == length;
            // The condition groups as (last && !won): a losing run wins its earlier levels and
            // fails just the final one.
            last && !won ? controller->onFail() : controller->onWin();
        }
        frames(1);
        EXPECT_TRUE(DialogController::instance() && DialogController::instance()->current);
        return played;
    };

    using Scenes = std::vector<std::string>;
    EXPECT_EQ(playRun(true), (Scenes{"ALevel21", "ALevel11"}));
    // The counter moves by the run's length, from 2 to 4, while the current level moves by one per
    // won run.
    EXPECT_EQ(PrefManager::getSmallLevel("ICE"), 4);
    EXPECT_EQ(PrefManager::getCurrentLevel(), 2);
    EXPECT_EQ(playRun(false), (Scenes{"ALevel12", "ALevel21"}));
    EXPECT_EQ(PrefManager::getSmallLevel("ICE"), 4) << "a failed run moves nothing on";
    EXPECT_EQ(PrefManager::getCurrentLevel(), 2);
    // The same pair as in the failed run, because the counter stayed at 4.
    EXPECT_EQ(playRun(true), (Scenes{"ALevel12", "ALevel21"}));
    EXPECT_EQ(PrefManager::getSmallLevel("ICE"), 6);
    EXPECT_EQ(PrefManager::getCurrentLevel(), 3);
    // The counter is 6 here, and 6 % 3 and 7 % 3 select entries 0 and 1.
    EXPECT_EQ(playRun(true), (Scenes{"ALevel11", "ALevel12"}));
    EXPECT_EQ(PrefManager::getSmallLevel("FIRE"), 0) << "each hand keeps its own counter";
}

TEST_F(GameControllerTest, ABonusSceneWinOpensTheWinDialogAtOnce) {
    pastTheTutorials();
    GameController* controller = startLevel("ABonusTest");
    controller->bonusCoinCount = 10;
    controller->onWin();
    // A bonus scene is not counted as a small level of the run, so its win goes to the dialog even
    // though the count is still 0.
    EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, 0);
    EXPECT_FALSE(SceneAnimCoverManager2::Instance()->isAnimating);
    auto* win = dynamic_cast<DialogWin*>(DialogController::instance()->current.get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->bonusCoinCount, 10);
    EXPECT_EQ(reports().back(), "progression level001 Complete");
}

TEST_F(GameControllerTest, AFailOpensTheFailDialogAndKeepsTheRunsCoins) {
    pastTheTutorials();
    GameController::totalBonusCoinCount() = 10;
    GameController* controller = startLevel();
    controller->bonusCoinCount = 20;
    controller->onFail();
    ASSERT_TRUE(DialogController::instance()->current);
    EXPECT_EQ(DialogController::instance()->current->dialogType, DialogType::Fail);
    // Contrast with a win, which would have added the 20: a fail neither adds to the total nor
    // clears it.
    EXPECT_EQ(GameController::totalBonusCoinCount(), 10) << "a lost scene's coins are not paid";
    EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, 0);
}

TEST_F(GameControllerTest, TheRegistrationEventGoesOutWithTheThirdWonScene) {
    pastTheTutorials();
    PrefManager::setCurrentLevel(1);
    // The fourth round shows that the event is not repeated: the counts over the rounds are 0, 0,
    // 1 and 1.
    for (int scene = 1; scene <= 4; ++scene) {
        startLevel("ABonusTest")->onWin();
        EXPECT_EQ(entriesNamed("__register").size(), scene >= 3 ? 1u : 0u) << scene;
    }
}

TEST_F(GameControllerTest, OnlyASkipVideoWinsTheLevel) {
    pastTheTutorials();
    GameController* controller = startLevel();
    // Both videos are watched to the end, so it is the name they were requested under that keeps
    // them from ending the level.
    rewardVideo("bonus");
    rewardVideo("wincoinsmultiplierrv");
    EXPECT_FALSE(controller->isOver);
    rewardVideo("skip");
    EXPECT_TRUE(controller->isOver);
    EXPECT_EQ(entriesNamed("Level_Complete").size(), 1u);
}

TEST_F(GameControllerTest, ProgressionNamesCountTheWonScenesPlusOne) {
    EXPECT_EQ(GameController::GetGALevelIndex(1), "level001");
    EXPECT_EQ(GameController::GetGALevelIndex(9), "level009");
    EXPECT_EQ(GameController::GetGALevelIndex(10), "level010");
    EXPECT_EQ(GameController::GetGALevelIndex(99), "level099");
    EXPECT_EQ(GameController::GetGALevelIndex(100), "level100");
    // The name uses the passed count plus one, padded to three digits. The counts 9 and 99 cover
    // the steps where the number gains a digit: level010 and level100.
    for (auto [passed, name] : std::vector<std::pair<int, std::string>>{
             {6, "level007"}, {9, "level010"}, {99, "level100"}, {122, "level123"}}) {
        // Must precede startLevel, which reports the start under the name derived from this count.
        PrefManager::setTotalLevelPassed(passed);
        pastTheTutorials();
        startLevel();
        EXPECT_EQ(reports().back(), "progression " + name + " Start");
    }
}

TEST_F(GameControllerTest, ReplayReloadsTheSceneBehindTheLightCover) {
    pastTheTutorials();
    GameController* controller = startLevel();
    // A non-zero amount on the old controller makes the 0 read after the reload meaningful.
    controller->bonusCoinCount = 30;
    controller->onReplay();
    EXPECT_EQ(reports().back(), "design RetryBySence level=TestLevel");
    ASSERT_NE(SceneAnimCoverManager2::Instance(), nullptr);
    EXPECT_TRUE(SceneAnimCoverManager2::Instance()->isAnimating);
    seconds(1.0f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "TestLevel");
    ASSERT_NE(GameController::current(), nullptr);
    EXPECT_EQ(GameController::current()->bonusCoinCount, 0) << "a new controller";
    EXPECT_FALSE(SceneAnimCoverManager2::Instance()->isAnimating);
    EXPECT_FALSE(SceneAnimCoverManager::Instance()->isAnimating);
    // One report from the first start and one from the reload: a replay counts as a new start of
    // the level.
    EXPECT_EQ(entriesNamed("Level_Started").size(), 2u);
}

// Once a level has ended, the way on belongs to the win (next small level or win dialog) or to
// the fail dialog; a replay pressed then would replay a won level as the run's next one.
TEST_F(GameControllerTest, AReplayPressedAfterTheLevelHasEndedIsIgnored) {
    pastTheTutorials();
    struct Case {
        const char* name;
        int finished;  // small levels of the run won before this one
        bool win;
        const char* sceneAfter;
    };
    // With a run length of 2, a win at 0 finished levels leads to the next scene, while a win at 1
    // completes the run and stays in TestLevel behind the dialog.
    for (const Case& c : {Case{"won, the next small level loading", 0, true, "ALevel12"},
                          Case{"won, the win dialog open", 1, true, "TestLevel"},
                          Case{"failed, the fail dialog open", 0, false, "TestLevel"}}) {
        SCOPED_TRACE(c.name);
        LevelManager::Instance().finishSmallLevelCount = c.finished;
        GameController* controller = startLevel();
        c.win ? controller->onWin() : controller->onFail();
        // Recorded after the ending and before the replay, since a win may already have the cover
        // running. The replay must leave the cover as it was, whichever state that is.
        const bool coverBusy = SceneAnimCoverManager2::Instance()->isAnimating;
        const int finished = LevelManager::Instance().finishSmallLevelCount;
        controller->onReplay();
        EXPECT_EQ(entriesNamed("RetryBySence").size(), 0u);
        EXPECT_EQ(SceneAnimCoverManager2::Instance()->isAnimating, coverBusy);
        // Longer than a cover needs to change scenes, so a reload wrongly started by the replay
        // would have shown by now.
        seconds(1.5f);
        EXPECT_EQ(engine.scenes().activeScene().name(), c.sceneAfter);
        EXPECT_EQ(LevelManager::Instance().finishSmallLevelCount, finished);
        // The pointer comparison makes sense just where the scene stays; after the move to
        // ALevel12 a different controller is current anyway.
        if (std::string(c.sceneAfter) == "TestLevel") {
            EXPECT_EQ(GameController::current(), controller) << "not reloaded";
        }
    }
}

}  // namespace
}  // namespace glintmoor
