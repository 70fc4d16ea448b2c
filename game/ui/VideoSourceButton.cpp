/*
 * Each tap checks afresh whether a rewarded video is ready, then either requests one tagged with
 * videoFrom or shows the tip; no reward is granted here.
 */
#include "game/ui/VideoSourceButton.h"

#include "game/services/ads/AdsManager.h"
#include "game/services/ads/NoAdsTips.h"

namespace glintmoor {

void VideoSourceButton::registerType(ComponentRegistry& registry) {
    registry.add<VideoSourceButton, ButtonBase>("VideoSourceButton")
        .field("videoFrom", &VideoSourceButton::videoFrom);
}

void VideoSourceButton::OnClick() {
    AdsManager& ads = AdsManager::Instance();
    if (ads.isRewardVideoReady()) {
        ads.showRewardVideo(videoFrom);
    } else {
        NoAdsTips::show();
    }
}

}  // namespace glintmoor
