#include "game/ui/localization/LocalizationTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/localization/ButtonLanguage.h"
#include "game/ui/localization/LocalizationImage.h"
#include "game/ui/localization/LocalizationSprite.h"
#include "game/ui/localization/LocalizationText.h"

namespace glintmoor {

void LocalizationTypes::registerAll(ComponentRegistry& registry) {
    LocalizationText::registerType(registry);
    LocalizationImage::registerType(registry);
    LocalizationSprite::registerType(registry);
    ButtonLanguage::registerType(registry);
}

}  // namespace glintmoor
