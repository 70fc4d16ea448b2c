#include "game/services/ads/AdsTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/ads/BannerUIHelper.h"
#include "game/services/ads/ButtonVideo.h"
#include "game/services/ads/MaxInitController.h"
#include "game/services/ads/ZelkVideoBtn.h"

namespace glintmoor {

void AdsTypes::registerAll(ComponentRegistry& registry) {
    MaxInitController::registerType(registry);
    ButtonVideo::registerType(registry);
    ZelkVideoBtn::registerType(registry);
    BannerUIHelper::registerType(registry);
}

}  // namespace glintmoor
