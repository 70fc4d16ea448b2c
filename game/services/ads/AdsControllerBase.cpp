/*
 * Supplies the ads manager's controller, which is the MaxAdsController singleton.
 */
#include "game/services/ads/AdsControllerBase.h"

#include "game/services/ads/MaxAdsController.h"

namespace glintmoor {

AdsControllerBase& AdsControllerBase::getAdsController() {
    return MaxAdsController::instance();
}

}  // namespace glintmoor
