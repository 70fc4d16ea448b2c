/*
 * Runs one level from its start to its single end. On waking it becomes the current level
 * controller and subscribes to reward videos and hand picks; start then dresses the scene, creates
 * the hand, puts up the guides and reports the start. Touches pass through it to the hand while
 * interactable is set. onWin and onFail share the isOver flag, so whichever comes first decides
 * the level. A win leads to the next small level or to the win dialog, with the run's progress
 * kept in the level manager and the session rather than here.
 */
#include "game/scenes/GameController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameSession.h"
#include "game/core/HandType.h"
#include "game/core/LevelManager.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/core/SceneQuery.h"
#include "game/hands/Hand.h"
#include "game/hands/TwoHands.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/TagLayer.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogWin.h"
#include "sdk/ProgressionAnalyticsSdk.h"

namespace glintmoor {
namespace {

using Status = ProgressionAnalyticsSdk::ProgressionStatus;

// The scene name serves as the level's identity: it labels the analytics events, decides whether
// the level is a bonus one, and is what a replay loads again.
std::string activeSceneName() {
    return Engine::current().scenes().activeScene().name();
}

// Every start and end of a scene goes to the app analytics, as a design event and as a
// progression event named after the won-scene count.
void report(const std::string& appEvent, const std::string& designEvent, Status status) {
    std::string level = activeSceneName();
    AnalyticsImp::LogAppEvent(appEvent, AnalyticsImp::Parameters{{"level", level}});
    ProgressionAnalyticsSdk& sdk = ProgressionAnalyticsSdk::instance();
    sdk.addDesignEvent(designEvent, {{"level", level}}, false);
    // The index is the level being played, one past those won: with 4 levels won it is 5, sent as
    // "level005". The saturating add keeps a huge saved count from overflowing.
    sdk.addProgressionEvent(status, GameController::GetGALevelIndex(PrefManager::saturatingAdd(
                                        PrefManager::getTotalLevelPassed(), 1)));
}

}  // namespace

// Returns a reference into the session, so callers can add to the total or clear it, and it
// carries over from one level's controller to the next.
int& GameController::totalBonusCoinCount() {
    return GameSession::current().totalBonusCoinCount;
}

// The cast gives null both when no level is running and when the current one is run by another
// kind of controller.
GameController* GameController::current() {
    return dynamic_cast<GameController*>(LevelPlay::current());
}

void GameController::awake() {
    becomeCurrent();
    BaseController::awake();
    // Both subscriptions capture this and are registered under it as owner. onDestroy must remove
    // them by the same owner, or a late video or hand pick would call into a destroyed controller.
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& videoFrom) { onRewardVideo(videoFrom); });
    MessageManager::instance().Subscribe(MessageManager::HAND_SELECT, this,
                                         [this](Hand* picked) { onHandSelect(picked); });
}

void GameController::onDestroy() {
    // The ads manager may already be gone at this point, so the existing one is asked for and null
    // is accepted.
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
    MessageManager::instance().Unsubscribe(MessageManager::HAND_SELECT, this);
    stopBeingCurrent();
}

void GameController::start() {
    LevelManager& levels = LevelManager::Instance();
    bool isBonus = LevelManager::isBonusScene(activeSceneName());
    setTheme();
    onManChanged();

    GameObject* hands = Resources::instantiate("Hand/Hand" + HandTypeName(levels.handType));
    if (hands == nullptr) {
        // Content, not code: the loader has logged the template's own error.
        Log::error("vrd GameController.start: the hand template of " +
                   HandTypeName(levels.handType) + " cannot be placed; " + activeSceneName() +
                   " cannot be played");
    } else {
        if (auto* twoHands = hands->getComponent<TwoHands>()) {
            // Without a TwoHands component the hand is not set here; it then comes from a
            // HAND_SELECT message, and until that arrives touches go nowhere.
            hand = twoHands->defaultHand;
        }
    }

    if (isBonus) {
        if (bonusTitle) {
            bonusTitle->setActive(true);
        }
    } else {
        drawLevelDots();
    }
    showTutorials();
    // The guide to a hand type is shown once per saved game, as the flag is stored as soon as the
    // guide is created. The ice hand is left out; showTutorials covers it with its own steps.
    if (levels.handType != HandType::ICE) {
        std::string type = HandTypeName(levels.handType);
        if (!PrefManager::isHandDescShowed(type)) {
            guideSkillObj = Resources::instantiate("Guide/Guide" + type);
            PrefManager::setHandDescShowed(type);
        }
    }
    levels.lastLevelIsBonus = isBonus;

    report("Level_Started", "StartBySence", Status::Start);
    // The callback captures nothing of this controller, so it does not depend on the level still
    // running when the timer fires.
    attachTimer(adsCheckDelay, [] { AdsManager::Instance().check(); });
    // A video skips the level; not on the very first one, which teaches the game.
    if (PrefManager::getCurrentLevel() > 0) {
        Resources::instantiate("Ads/SkipButton");
    }
}

void GameController::setTheme() {
    std::string theme = "Bg/bg" + std::to_string(LevelManager::Instance().theme);
    Resources::instantiate(theme + "/bg");
    if (std::shared_ptr<Material> floor = Material::load(theme + "/floor")) {
        // A floor's lighter top edge is a child "Cap"; it follows the theme when the theme has one.
        std::shared_ptr<Material> top =
            Resources::exists(theme + "/floorTop") ? Material::load(theme + "/floorTop") : nullptr;
        for (GameObject* roof : GameObject::findGameObjectsWithTag(TagLayer::TAG_Roof)) {
            if (auto* renderer = roof->getComponent<MeshRenderer>()) {
                renderer->setMaterial(floor);
            }
            Transform* cap = top ? roof->transform().find("Cap") : nullptr;
            if (auto* renderer =
                    cap != nullptr ? cap->gameObject().getComponent<MeshRenderer>() : nullptr) {
                renderer->setMaterial(top);
            }
        }
    }
    if (Door* old = SceneQuery::findObjectOfType<Door>()) {
        Transform& pose = old->transform();
        // The themed door takes over the authored door's place and rotation, so the pose has to be
        // read before the old object is destroyed.
        Resources::instantiate(theme + "/Door", pose.position(), pose.rotation());
        Object::destroy(&old->gameObject());
    }
}

// Replaces the authored man with the template of the player's chosen brush. The authored one is
// looked up before the new one is created, so the search cannot return the replacement.
void GameController::onManChanged() {
    Man* old = SceneQuery::findObjectOfType<Man>();
    if (old == nullptr) {
        return;
    }
    Transform& pose = old->transform();
    GameObject* skinned = Resources::instantiate("Man/Man" + PrefManager::getCurrentBrush(),
                                                 pose.position(), pose.rotation(), pose.parent());
    if (skinned == nullptr) {
        // The brush comes from the saved game; the authored man stays.
        Log::error("vrd GameController.onManChanged: no man template for the brush \"" +
                   PrefManager::getCurrentBrush() + "\"; keeping the level's own man");
        return;
    }
    // Instantiating takes position, rotation and parent but no scale, so the scale is carried over
    // separately. The status is copied next, while the old man still exists.
    skinned->transform().setLocalScale(pose.localScale());
    if (Man* man = skinned->getComponent<Man>()) {
        man->copyStatusFromOther(*old);
    }
    Object::destroy(&old->gameObject());
}

// The dots and the win check both take the length from here, so the row on screen matches the
// number of wins that ends the run.
int GameController::runLength() {
    return PrefManager::getCurrentLevel() == 0 ? firstRunLength
                                               : RemoteConfig::Instance()->smallLevelCount;
}

void GameController::drawLevelDots() {
    if (!levelInfoGroup || levelInfoPrefab.empty()) {
        return;
    }
    const int count = runLength();
    const int finished = LevelManager::Instance().finishSmallLevelCount;
    for (int i = 0; i < count; ++i) {
        GameObject* dot =
            Resources::instantiate(levelInfoPrefab.path, &levelInfoGroup->transform());
        Image* image = dot != nullptr ? dot->getComponent<Image>() : nullptr;
        if (image == nullptr) {
            continue;
        }
        // With five levels and two finished, dots 0 and 1 show as passed, dot 2 as current, and
        // dots 3 and 4 as ready.
        const ResourcePath& picture = i < finished    ? levelPassed
                                      : i == finished ? levelCurrent
                                                      : levelReady;
        image->setSprite(picture.path);
    }
}

void GameController::showTutorials() {
    // Both steps follow the ice hand's counter, whatever hand the run is played with.
    if (PrefManager::getSmallLevel(HandTypeName(HandType::ICE)) != 0) {
        return;
    }
    int finished = LevelManager::Instance().finishSmallLevelCount;
    if (finished == 0) {
        isGuideLevel1 = true;
        guideObj = Resources::instantiate("Guide/Guide1");
    } else if (finished == 1) {
        // The three pointer handlers drop touches while this is false, so the hand does not react
        // when the third guide comes up.
        interactable = false;
        isGuideLevel3 = true;
        guideObj = Resources::instantiate("Guide/Guide3");
    }
}

void GameController::onPointerDown(const PointerEvent& touch) {
    if (!interactable) {
        return;
    }
    // The first accepted touch dismisses the hand's guide and still goes on to the hand, so the
    // player loses no input to it.
    if (guideSkillObj) {
        Object::destroy(guideSkillObj.get());
        guideSkillObj.reset();
    }
    if (hand) {
        hand->onPointerDown(touch);
    }
}

void GameController::onDrag(const PointerEvent& touch) {
    if (interactable && hand) {
        hand->onDrag(touch);
    }
}

void GameController::onPointerUp(const PointerEvent& touch) {
    if (interactable && hand) {
        hand->onPointerUp(touch);
    }
}

// Also reached from a skip video, which may finish after the level has already ended; isOver then
// keeps the win from being counted twice or from following a fail.
void GameController::onWin() {
    if (isOver) {
        return;
    }
    isOver = true;
    // Reported before the won count goes up, so that the completion carries the same level index
    // as the start event.
    report("Level_Complete", "CompleteBySence", Status::Complete);
    PrefManager::addTotalLevelPassed(1);
    totalBonusCoinCount() += bonusCoinCount;

    LevelManager& levels = LevelManager::Instance();
    if (!LevelManager::isBonusScene(activeSceneName())) {
        levels.finishSmallLevelCount += 1;
        // On a fresh game the run length is 2: the first win makes the count 1 and moves on, the
        // second makes it 2 and falls through to the dialog. A bonus scene leaves the count alone
        // and goes straight to the dialog.
        if (levels.finishSmallLevelCount < runLength()) {
            levels.goToLevel(false);
            AnalyticsImp::zhuce();
            return;
        }
    }
    if (DialogController* dialogs = DialogController::instance()) {
        if (auto* win = dynamic_cast<DialogWin*>(dialogs->GetDialog(DialogType::Win, ""))) {
            // The dialog is given the total before it is shown, and before the total is cleared
            // for the next run below.
            win->bonusCoinCount = totalBonusCoinCount();
            dialogs->ShowDialog(win, DialogShow::OVER_CURRENT);
        }
    } else {
        Log::error("vrd GameController.onWin: no dialog controller to show the win dialog");
    }
    totalBonusCoinCount() = 0;
    AnalyticsImp::zhuce();
}

// Unlike a win, a fail adds neither to the won count nor to the run's bonus coins.
void GameController::onFail() {
    if (isOver) {
        return;
    }
    isOver = true;
    report("Level_Fail", "FailedBySence", Status::Fail);
    if (DialogController* dialogs = DialogController::instance()) {
        dialogs->ShowDialog(DialogType::Fail, DialogShow::OVER_CURRENT, "");
    } else {
        Log::error("vrd GameController.onFail: no dialog controller to show the fail dialog");
    }
}

void GameController::onReplay() {
    // Once the level has ended, the win is already on its way to the next small level (a reload
    // now would take its place and skip it) or the result dialog owns the way on.
    if (isOver) {
        return;
    }
    std::string level = activeSceneName();
    // A retry is sent as a design event alone, without the progression event that a start, win or
    // fail brings.
    ProgressionAnalyticsSdk::instance().addDesignEvent("RetryBySence", {{"level", level}}, false);
    SceneAnimCoverManager2::Instance()->LoadScene(level);
}

// A skip counts as a full win, with the same events, progress and coins. Videos watched for other
// purposes reach this listener too and are ignored.
void GameController::onRewardVideo(const std::string& videoFrom) {
    if (videoFrom == "skip") {
        onWin();
    }
}

void GameController::onHandSelect(Hand* selected) {
    hand = selected;
}

// Freezing water calls this during the first step. Clearing isGuideLevel1 keeps a second frozen
// pool from starting the second step again.
void GameController::onGuideFinish1() {
    if (guideObj) {
        Object::destroy(guideObj.get());
    }
    guideObj = Resources::instantiate("Guide/Guide2");
    isGuideLevel1 = false;
    isGuideLevel2 = true;
}

void GameController::onGuideFinish2() {
    if (guideObj) {
        Object::destroy(guideObj.get());
    }
    isGuideLevel2 = false;
}

void GameController::onGuideFinish3() {
    if (guideObj) {
        Object::destroy(guideObj.get());
    }
    isGuideLevel3 = false;
}

// Pads to three digits so that names sort in number order up to 999: 7 gives "level007", 42 gives
// "level042" and 100 gives "level100".
std::string GameController::GetGALevelIndex(int lvelIndex) {
    std::string number = std::to_string(lvelIndex);
    if (lvelIndex <= 9) {
        return "level00" + number;
    }
    if (lvelIndex <= 99) {
        return "level0" + number;
    }
    return "level" + number;
}

}  // namespace glintmoor
