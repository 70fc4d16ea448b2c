/*
 * Runs the win dialog: it records the win, advances the progress man's meter, lets a moving
 * pointer choose a multiplier and pays the coins. start sets up the meter, the delayed reveals and
 * the per-frame pointer reading, which ends when stopMark clears its flag. Both buttons lead to
 * pay, either with the plain base reward or with the multiplied one, and paid_ lets only the first
 * of them through. Once the coins are added, goNext loads the next scene and uses videoShowed to
 * decide whether an interstitial follows.
 */
#include "game/ui/dialogs/DialogWin.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"
#include "game/services/prompts/GPReview.h"
#include "game/ui/BrushManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogUnlockMan.h"

namespace glintmoor {
namespace {

// Where an object sits across the screen: the middle of its on-screen box for interface
// objects, its world x otherwise. The pointer and the markers share a bar, so either reading
// orders them alike.
float horizontalPosition(GameObject& object) {
    if (RectTransform::of(object) != nullptr) {
        glm::vec4 box = RectTransform::of(object)->screenRect();
        return 0.5f * (box.x + box.z);
    }
    return object.transform().position().x;
}

// Equal within the rounding of single precision, scaled to the values compared.
bool approximately(float a, float b) {
    const float eps = std::numeric_limits<float>::epsilon();
    // Near 1 the relative term decides: a gap of 0.0000005 is within 0.000001 and counts as equal.
    // Near 0 that term shrinks to nothing, and the epsilon term keeps a small tolerance.
    return std::abs(b - a) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), eps * 8.0f);
}

std::string percent(float value) {
    // Truncates instead of rounding, so 0.999 reads 99% and the meter does not claim 100% early.
    return std::to_string(static_cast<int>(std::trunc(value * 100.0f))) + "%";
}

}  // namespace

void DialogWin::awake() {
    Dialog::awake();
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& source) { onRewardVideo(source); });
}

void DialogWin::onDestroy() {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
}

void DialogWin::start() {
    Dialog::start();
    if (baseAddNumTxt) {
        baseAddNumTxt->text = std::to_string(baseReward());
    }

    float nextDelay = nextBtnDelay;
    if (updateProgressManStatus()) {
        // The meter fills first; the reward part pops in after it.
        nextDelay = nextBtnDelayWithMeter;
        if (secondContentObj) {
            secondContentObj->setActive(false);
            // The reference is tested again when the timer fires, since the object may be gone by
            // then.
            attachTimer(secondContentDelay, [this] {
                if (!secondContentObj) {
                    return;
                }
                secondContentObj->setActive(true);
                secondContentObj->transform().setLocalScale(glm::vec3(0.0f));
                Tween::scale(secondContentObj->transform(), 1.0f, secondContentScaleTime);
            });
        }
    } else if (secondContentObj) {
        // Without a meter there is nothing to wait for, and the object's own Animator plays the
        // entrance in place of the scale tween.
        secondContentObj->setActive(true);
        if (auto* entrance = secondContentObj->getComponent<Animator>()) {
            entrance->setEnabled(true);
        }
    }

    startRoutine("updateVideoAddNum", updateVideoAddNum());

    // Read before the counters below move it on.
    if (PrefManager::getCurrentLevel() != 0) {
        attachTimer(nextDelay, [this] {
            if (nextBtn) {
                nextBtn->gameObject().setActive(true);
            }
        });
    } else {
        // The very first level pays its multiplier without a video, and that is the only way on.
        isFistLevel = true;
        if (adsIcon) {
            adsIcon->setActive(false);
        }
    }

    LevelManager::Instance().recordWin(Engine::current().scenes().activeScene().name());
    // Reads the level after recordWin, unlike the test above, so the two conditions look at
    // different moments.
    if (PrefManager::getCurrentLevel() == 2) {
        showReview();
    }
}

bool DialogWin::updateProgressManStatus() {
    const std::vector<std::string> men = BrushManager::Instance().getAllProgressBrush();
    const int index = PrefManager::getProgressManIndex();
    // An index past the last man means that all are earned: the meter is hidden and false tells
    // start to show the reward part at once.
    if (index < 0 || index >= static_cast<int>(men.size())) {
        if (manProgressBg) {
            manProgressBg->gameObject().setActive(false);
        }
        return false;
    }
    const std::string id = men[static_cast<std::size_t>(index)];
    if (manProgressBg) {
        manProgressBg->setSprite("ManProgress/JY-" + id);
    }
    if (manProgressImg) {
        manProgressImg->setSprite("ManProgress/JY-" + id + "-2");
    }

    const float start = PrefManager::getProgressManValue();
    // The surplus over a full meter is dropped. With a step of 0.25, a stored 0.5 becomes 0.75,
    // while 0.9 is cut to 1, completes this man and leaves the next one starting at 0.
    const float target = std::clamp(start + BrushManager::progressManAddValue, 0.0f, 1.0f);
    meterValue_ = start;
    showMeter(start);
    const bool completed = approximately(target, 1.0f);
    // The new progress is stored before the animation begins, so leaving the dialog during the
    // tween does not lose it; the tween only moves what is shown.
    if (completed) {
        PrefManager::setProgressManValue(0.0f);
        PrefManager::setProgressManIndex(index + 1);
    } else {
        PrefManager::setProgressManValue(target);
    }

    Tween::to(
        *this, [this] { return meterValue_; },
        [this](float value) {
            meterValue_ = value;
            showMeter(value);
        },
        target, manProgressTime)
        .setEase(Ease::Linear)
        .onComplete([this, target, completed, id] {
            // The last step lands on the target itself, so a full meter reads 100%.
            meterValue_ = target;
            showMeter(target);
            if (completed) {
                onMeterFull(id);
            }
        });
    return true;
}

void DialogWin::showMeter(float value) {
    if (manProgressImg) {
        manProgressImg->fillAmount = value;
    }
    if (manProgressTxt) {
        manProgressTxt->text = percent(value);
    }
}

void DialogWin::onMeterFull(const std::string& manID) {
    // Set before the lookup, so goNext skips the interstitial after a completed meter even when no
    // unlock dialog is found.
    videoShowed = true;
    DialogController* dialogs = DialogController::instance();
    auto* unlock =
        dialogs != nullptr
            ? dynamic_cast<DialogUnlockMan*>(dialogs->GetDialog(DialogType::unlockMan, ""))
            : nullptr;
    if (unlock == nullptr) {
        Log::error("vrd DialogWin: progress man " + manID +
                   " is complete, but there is no unlock dialog to offer it");
        return;
    }
    unlock->manID = manID;
    dialogs->ShowDialog(unlock, DialogShow::OVER_CURRENT);
}

// Reads once per frame; after stopMark the loop ends at its next check.
Routine DialogWin::updateVideoAddNum() {
    while (canUpdateVideoAddNum) {
        readPointer();
        co_await Routine::nextFrame();
    }
}

// Scans the markers from the last to the first and stops at the first match, which gives the right
// segment only if they are ordered left to right. With markers at 100, 200 and 300 and the pointer
// at 250, index 2 fails, index 1 matches and multFactor[1] is taken.
void DialogWin::readPointer() {
    if (pointer) {
        const float x = horizontalPosition(*pointer);
        // The rightmost marker at or left of the pointer names its segment; left of them all,
        // the last reading stands.
        for (std::size_t i = segmentItems.size(); i-- > 0;) {
            if (segmentItems[i] && x >= horizontalPosition(*segmentItems[i])) {
                if (i < multFactor.size()) {
                    adsMultFactor = multFactor[i];
                } else {
                    Log::error("vrd DialogWin: marker " + std::to_string(i) + " has no multiplier");
                }
                break;
            }
        }
    }
    if (videoAddNumTxt) {
        videoAddNumTxt->text = std::to_string(adsMultFactor * baseReward());
    }
}

// Leaves adsMultFactor at its last reading, the one that the reward is later multiplied by.
void DialogWin::stopMark() {
    canUpdateVideoAddNum = false;
    if (pointerAnimator) {
        pointerAnimator->setEnabled(false);
    }
}

void DialogWin::onRewardAds() {
    // Skips the ad but passes the dialog's own source, so the first level goes through the same
    // check and payment as a watched video.
    if (isFistLevel) {
        stopMark();
        onRewardVideo(videoFrom);
        return;
    }
    AdsManager& ads = AdsManager::Instance();
    // Tested before stopMark, so with no video ready the pointer keeps moving and the player can
    // still choose either button.
    if (!ads.isRewardVideoReady()) {
        NoAdsTips::show();
        return;
    }
    stopMark();
    ads.showRewardVideo(videoFrom);
}

void DialogWin::onRewardVideo(const std::string& source) {
    // The guard also covers a video that completes after the continue button has paid.
    if (source != videoFrom || paid_) {
        // The reward signal is shared with other dialogs, so a completed video counts here only if
        // it carries this dialog's source.
        return;
    }
    videoShowed = true;
    // With a base reward of 50 and a multiplier of 3 this pays 150, where onNext pays 50.
    pay(adsMultFactor * baseReward());
}

// Leaves videoShowed alone, so an interstitial follows unless a completed meter has already set
// it.
void DialogWin::onNext() {
    if (!paid_) {
        pay(baseReward());
    }
}

void DialogWin::pay(int amount) {
    // Set before the coins are added, so a second click or a late reward finds it true and cannot
    // pay again.
    paid_ = true;
    for (Button* button : {adsBtn.get(), nextBtn.get()}) {
        if (button != nullptr) {
            button->interactable = false;
        }
    }
    // The callback holds a Ref and tests it, because the dialog may be gone by the time addCoin
    // calls back.
    Ref<DialogWin> self(this);
    auto leave = [self] {
        if (self) {
            self->goNext();
        }
    };
    CoinManager::Instance()->addCoin(amount, leave);
}

// Reached from pay once the coins are in, and also registered as a method that content can call
// directly; it pays nothing itself.
void DialogWin::goNext() {
    SceneAnimCoverManager::Instance()->LoadScene("Compose");
    // Asked once the load has begun, the interstitial waits for the home screen to be there.
    if (!videoShowed) {
        AdsManager::Instance().showInterstitial("level");
    }
}

void DialogWin::showReview() {
    GPReview::show();
}

}  // namespace glintmoor
