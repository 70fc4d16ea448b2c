/*
 * Runs a slot whose brush is earned by watching a video. The status field decides both the look
 * and what a tap does: nothing when locked, a video request when one is on offer, a selection once
 * owned. The reward comes back through the ads manager's signal, which moves the slot to owned and
 * redraws it.
 */
#include "game/ui/BrushUiVideoItem.h"

#include "engine/ui/Button.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"
#include "game/ui/dialogs/DialogPens.h"

namespace glintmoor {
void BrushUiVideoItem::awake() {
    MessageManager::instance().Subscribe(MessageManager::BRUSH_CHANGE, this,
                                         [this] { onBrushChanged(); });
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& videoFrom) { onVideoReward(videoFrom); });
}

void BrushUiVideoItem::start() {
    init();
}

void BrushUiVideoItem::onDestroy() {
    MessageManager::instance().Unsubscribe(MessageManager::BRUSH_CHANGE, this);
    // existing() may give null, and then there is no signal left to leave. The callbacks capture
    // this, so they must not outlive the slot.
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
    if (Button* button = gameObject().getComponent<Button>(); button && listening_) {
        button->onClick.removeListener(clickListener_);
    }
}

void BrushUiVideoItem::init() {
    onBrushChanged();
    // init is public and may run again; without the listening_ test a second listener would make
    // one tap act twice.
    if (Button* button = gameObject().getComponent<Button>(); button && !listening_) {
        clickListener_ = button->onClick.addListener([this] { onClick(); });
        listening_ = true;
    }
    updateStatus();
}

void BrushUiVideoItem::updateStatus() {
    // Locked shows the lock background alone; on offer shows the picture and the ad icon; owned
    // keeps the picture and drops the icon.
    const bool earned = status == STATUS_VIDEO || status == STATUS_GETED;
    if (bg && dialog) {
        bg->setSprite(earned ? dialog->unlockItemBg : dialog->lockItemBg2);
    }
    if (brushShortcut) {
        brushShortcut->gameObject().setActive(earned);
        if (earned) {
            brushShortcut->setSprite("ManUI/" + ID);
        }
    }
    if (adsIcon) {
        adsIcon->setActive(status == STATUS_VIDEO);
    }
}

void BrushUiVideoItem::onBrushChanged() {
    if (select) {
        select->setActive(!ID.empty() && PrefManager::getCurrentBrush() == ID);
    }
}

void BrushUiVideoItem::onClick() {
    if (status == STATUS_GETED) {
        PrefManager::setCurrentBrush(ID);
    } else if (status == STATUS_VIDEO) {
        AdsManager& ads = AdsManager::Instance();
        if (ads.isRewardVideoReady()) {
            ads.showRewardVideo(videoPrefix + ID);
        } else {
            NoAdsTips::show();
        }
    }
}

void BrushUiVideoItem::onVideoReward(const std::string& videoFrom) {
    // Every slot hears every reward, so the source must match: ID 3 answers only to unlockMan3. An
    // empty ID would otherwise match the bare prefix.
    if (ID.empty() || videoFrom != videoPrefix + ID) {
        return;
    }
    // The unlock is saved before the brush is made current, so the selection refers to an owned
    // brush.
    PrefManager::unlockProgressBrush(ID);
    PrefManager::setCurrentBrush(ID);
    status = STATUS_GETED;
    updateStatus();
}

}  // namespace glintmoor
