/*
 * Runs a dialog from its show trigger to its destruction, and delays the reveal of chosen buttons.
 * Close starts the hiding clip and a timer that calls DoClose, which destroys the object; with no
 * clip to wait for, DoClose runs directly. Reveals go from revealAfter to armReveal, which arms
 * itself again for time spent under an ad, while revealsPending_ and a session-wide list let
 * anyRevealing answer across dialogs.
 */
#include "game/ui/dialogs/Dialog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameSession.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void Dialog::awake() {
    if (!anim) {
        anim = gameObject().getComponent<Animator>();
    }
}

void Dialog::start() {
    onDialogCompleteClosed.add(this, [this] { OnDialogCompleteClosed(); });
}

void Dialog::update() {
    // By type, not identity: every open dialog of the top dialog's type answers the key.
    if (closeOnBack && Input::backKeyPressed() && DialogController::instance() != nullptr &&
        DialogController::instance()->isTopDialog(dialogType)) {
        OnBackPressed();
    }
}

void Dialog::Show() {
    gameObject().setActive(true);
    if (anim && IsIdle() && !showedAnim) {
        showedAnim = true;
        anim->setTrigger("show");
        onDialogOpened.notify(this);
    }
}

void Dialog::OnBackPressed() {
    Close();
}

void Dialog::Close() {
    bool waiting = false;
    // Without an animator, outside its Idle state, or with no clip named, the dialog skips the
    // wait and closes at once.
    if (anim && IsIdle() && !hidingAnimation.empty()) {
        std::optional<float> length = anim->clipLength(hidingAnimation);
        if (length) {
            anim->setTrigger("hide");
            attachTimer(
                *length, [this] { DoClose(); }, nullptr, false, true);
            waiting = true;
        } else {
            Log::error("dialogs: \"" + gameObject().name() + "\" has no clip \"" + hidingAnimation +
                       "\" to hide with; closing at once");
        }
    }
    if (!waiting) {
        DoClose();
    }
    // After a direct close DoClose has already run, so onDialogCompleteClosed is heard before
    // this; with a hiding clip it comes later, when the timer fires.
    onDialogClosed.notify(this);
}

void Dialog::DoClose() {
    Object::destroy(&gameObject());
    onDialogCompleteClosed.notify();
}

void Dialog::OnDialogCompleteClosed() {
    onDialogCompleteClosed.removeOwner(this);
}

void Dialog::Hide() {
    gameObject().setActive(false);
}

bool Dialog::IsIdle() const {
    return anim && anim->isInState("Idle");
}

Canvas* Dialog::canvas() const {
    Canvas* found = gameObject().getComponent<Canvas>();
    if (found == nullptr) {
        Log::error("dialogs: \"" + gameObject().name() + "\" has no Canvas on its root");
    }
    return found;
}

namespace {

float adCoveredSeconds() {
    AdsManager* ads = AdsManager::existing();
    return ads != nullptr ? ads->coveredSeconds() : 0.0f;
}

// The dialogs of this game whose buttons are still to be revealed: the session's, so a new
// engine starts with none left over from the last.
struct RevealingDialogs {
    std::vector<Ref<Dialog>> dialogs;
};

std::vector<Ref<Dialog>>& revealingDialogs() {
    return GameSession::current().part<RevealingDialogs>().dialogs;
}

}  // namespace

bool Dialog::anyRevealing() {
    GameSession* session = GameSession::find();
    RevealingDialogs* revealing =
        session != nullptr ? session->existingPart<RevealingDialogs>() : nullptr;
    if (revealing == nullptr) {
        return false;
    }
    std::vector<Ref<Dialog>>& dialogs = revealing->dialogs;
    // Entries are dropped here, not when a reveal ends: destroyed dialogs and those with nothing
    // pending go, and a dialog listed once per button loses all its entries together.
    std::erase_if(dialogs, [](const Ref<Dialog>& d) { return !d || !d->isRevealing(); });
    return !dialogs.empty();
}

void Dialog::revealAfter(const Ref<GameObject>& button, float seconds, bool realTime) {
    if (!button) {
        return;
    }
    button->setActive(false);
    ++revealsPending_;
    revealingDialogs().emplace_back(this);
    armReveal(button, seconds, realTime);
}

void Dialog::armReveal(const Ref<GameObject>& button, float seconds, bool realTime) {
    // Read afresh on each arming, so a further round makes up just the ad time of its own wait.
    const float coveredBefore = adCoveredSeconds();
    Ref<GameObject> later = button;
    attachTimer(
        seconds,
        [this, later, realTime, coveredBefore] {
            // Game time stands still under an ad; real time has to be made up for.
            if (realTime) {
                const float missed = adCoveredSeconds() - coveredBefore;
                const AdsManager* ads = AdsManager::existing();
                if (ads != nullptr && ads->isAdShowing()) {
                    // The floor keeps the next look from coming at once when little or no covered
                    // time has been counted yet.
                    armReveal(later, std::max(missed, kStillCoveredSeconds), realTime);
                    return;
                }
                // A 5 second wait with 2 seconds of it under an ad comes due with missed at 2, so
                // it runs 2 seconds more before the button shows.
                if (missed > 0.0f) {
                    armReveal(later, missed, realTime);
                    return;
                }
            }
            // Reached after the last re-arming, so isRevealing stays true through the extra
            // rounds; the count drops even if the button is gone.
            --revealsPending_;
            if (later) {
                later->setActive(true);
            }
        },
        nullptr, false, realTime);
}

}  // namespace glintmoor
