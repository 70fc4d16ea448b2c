/*
 * Runs the offer of one man for a rewarded video. The dialog subscribes to the shared reward
 * signal in awake, and start tags the video button with a source built from manID, which therefore
 * must be set by then. A matching reward unlocks and selects the man, closes the offer and opens
 * the follow-up dialog.
 */
#include "game/ui/dialogs/DialogUnlockMan.h"

#include "game/core/PrefManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogUnlockMan2.h"

namespace glintmoor {
void DialogUnlockMan::awake() {
    Dialog::awake();
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& source) { onVideReward(source); });
}

void DialogUnlockMan::onDestroy() {
    // With no manager there is no subscription left to remove.
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
}

void DialogUnlockMan::start() {
    Dialog::start();
    if (videoBtn) {
        videoBtn->videoFrom = videoPrefix + manID;
    }
    if (shortcut) {
        shortcut->setSprite("ManUI/" + manID);
    }
    revealAfter(closeBtn2, closeBtnDelay, false);
}

void DialogUnlockMan::onVideReward(const std::string& videoFrom) {
    // The signal reports other videos too; for manID "7" only "winUnlockMan7" passes.
    if (manID.empty() || videoFrom != videoPrefix + manID) {
        return;
    }
    PrefManager::unlockProgressBrush(manID);
    PrefManager::setCurrentBrush(manID);
    Close();
    DialogController* dialogs = DialogController::instance();
    if (dialogs == nullptr) {
        return;
    }
    if (auto* shown =
            dynamic_cast<DialogUnlockMan2*>(dialogs->GetDialog(DialogType::unlockMan2, ""))) {
        shown->manID = manID;
        dialogs->ShowDialog(shown, DialogShow::OVER_CURRENT);
    }
}

}  // namespace glintmoor
