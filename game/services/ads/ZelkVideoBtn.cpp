/*
 * Hooks a click listener onto the Button beside it and decides at each press between the video and
 * the toast, so the button needs no refreshing when readiness changes.
 */
#include "game/services/ads/ZelkVideoBtn.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"

namespace glintmoor {

void ZelkVideoBtn::start() {
    button_ = gameObject().getComponent<Button>();
    if (Button* b = button_.get()) {
        clickListener_ = b->onClick.addListener([this] { onClick(); });
    }
}

void ZelkVideoBtn::onDestroy() {
    // The Button may have been destroyed first, or never found in start().
    if (Button* b = button_.get()) {
        b->onClick.removeListener(clickListener_);
    }
}

void ZelkVideoBtn::onClick() {
    AdsManager& ads = AdsManager::Instance();
    if (ads.isRewardVideoReady()) {
        ads.showRewardVideo(videoFrom);
    } else {
        NoAdsTips::show();
    }
}

}  // namespace glintmoor
