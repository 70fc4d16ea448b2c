/*
 * Enters three ads components in the ComponentRegistry, each under a string name and with one
 * field that can be set by name. The strings are separate from the C++ identifiers, so renaming a
 * class or member does not change them.
 */
#include "game/services/ads/AdsTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/ads/BannerUIHelper.h"
#include "game/services/ads/MaxInitController.h"
#include "game/services/ads/ZelkVideoBtn.h"

namespace glintmoor {

void BannerUIHelper::registerType(ComponentRegistry& registry) {
    // offsetMin and inited are runtime state and are not registered.
    registry.add<BannerUIHelper>("BannerUIHelper").field("bannerBG", &BannerUIHelper::bannerBG);
}

void MaxInitController::registerType(ComponentRegistry& registry) {
    registry.add<MaxInitController>("MaxInitController")
        .field("SdkKey", &MaxInitController::SdkKey);
}

void ZelkVideoBtn::registerType(ComponentRegistry& registry) {
    registry.add<ZelkVideoBtn>("ZelkVideoBtn").field("videoFrom", &ZelkVideoBtn::videoFrom);
}

void AdsTypes::registerAll(ComponentRegistry& registry) {
    MaxInitController::registerType(registry);
    ZelkVideoBtn::registerType(registry);
    BannerUIHelper::registerType(registry);
}

}  // namespace glintmoor
