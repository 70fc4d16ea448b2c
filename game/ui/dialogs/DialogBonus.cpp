/*
 * Offers a choice of hand in exchange for a rewarded video. A finished video whose source matches
 * videoFrom sets reward and closes the dialog, and Close then opens the chooseSkill dialog;
 * closing without the reward calls onDeclined instead. The video listener is added in awake and
 * removed in onDestroy, because its callback captures the dialog.
 */
#include "game/ui/dialogs/DialogBonus.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {
void DialogBonus::awake() {
    Dialog::awake();
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& source) { onRewardVideo(source); });
}

void DialogBonus::onDestroy() {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
}

void DialogBonus::start() {
    Dialog::start();
    revealAfter(closeBtn, closeBtnDelay, true);
}

void DialogBonus::onRewardVideo(const std::string& source) {
    if (source != videoFrom) {
        return;
    }
    // Set before Close, which reads it to choose between the hand choice and the decline.
    reward = true;
    Close();
}

void DialogBonus::Close() {
    // The back key and the close button may both land while the dialog hides; the offer leads on
    // once only.
    if (closing_) {
        return;
    }
    closing_ = true;
    // The base begins the closing first; what follows does not wait for the hiding clip to end.
    Dialog::Close();
    if (reward) {
        if (DialogController::instance() != nullptr) {
            DialogController::instance()->ShowDialog(DialogType::chooseSkill,
                                                     DialogShow::OVER_CURRENT, "");
        }
        return;
    }
    if (onDeclined) {
        onDeclined();
    } else {
        Log::error("vrd DialogBonus: declined outside the composition screen; nothing follows");
    }
}

}  // namespace glintmoor
