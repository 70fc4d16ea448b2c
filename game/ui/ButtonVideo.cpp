/*
 * Ties a button's look and its pressable state to whether a rewarded video is ready. Readiness is
 * not polled: updateStatus asks the ads manager at start and again on each load or close signal. A
 * press sends VideoFrom with the request, and the same string picks out this button's reward.
 */
#include "game/ui/ButtonVideo.h"

#include "engine/ui/Button.h"
#include "game/services/ads/AdsManager.h"

namespace glintmoor {

void ButtonVideo::awake() {
    ButtonBase::awake();
    AdsManager& ads = AdsManager::Instance();
    ads.onRewardVideoLoaded.add(this, [this] { onVideoLoaded(); });
    ads.onRewardVideoComplete.add(
        this, [this](const std::string& videoFrom) { onVideoReward(videoFrom); });
    ads.onRewardVideoClose.add(this,
                               [this](const std::string& videoFrom) { onVideoClosed(videoFrom); });
}

void ButtonVideo::onDestroy() {
    // These callbacks capture this, so they are removed before the base class tears down.
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoLoaded.removeOwner(this);
        ads->onRewardVideoComplete.removeOwner(this);
        ads->onRewardVideoClose.removeOwner(this);
    }
    ButtonBase::onDestroy();
}

void ButtonVideo::start() {
    updateStatus();
}

void ButtonVideo::updateStatus() {
    bool ready = AdsManager::Instance().isRewardVideoReady();
    if (GameObject* l = loading.get()) {
        l->setActive(!ready);
    }
    if (GameObject* c = content.get()) {
        c->setActive(ready);
    }
    if (Button* b = btn.get()) {
        b->interactable = ready;
    }
}

void ButtonVideo::onVideoLoaded() {
    updateStatus();
}

void ButtonVideo::onVideoClosed(const std::string& /*from*/) {
    updateStatus();
}

void ButtonVideo::OnClick() {
    // Readiness is not tested here; updateStatus keeps the button unpressable while no video is
    // ready.
    AdsManager::Instance().showRewardVideo(VideoFrom);
}

void ButtonVideo::onVideoReward(const std::string& from) {
    // The signal carries rewards for other sources too; only an exact match reaches onRewarded.
    if (from == VideoFrom) {
        onRewarded();
    }
}

}  // namespace glintmoor
