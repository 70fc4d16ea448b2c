/*
 * Tells the component registry under which names the localized elements can be created and which
 * of their fields content may fill in. Each registerType adds one class, and registerAll runs the
 * four in turn. The name strings have to match those used in the content.
 */
#include "game/ui/localization/LocalizationTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/localization/ButtonLanguage.h"
#include "game/ui/localization/LocalizationImage.h"
#include "game/ui/localization/LocalizationSprite.h"
#include "game/ui/localization/LocalizationText.h"

namespace glintmoor {

void ButtonLanguage::registerType(ComponentRegistry& registry) {
    registry.add<ButtonLanguage, ButtonBase>("ButtonLanguage")
        .field("language", &ButtonLanguage::language);
}

// The key lives in the base class, so the member pointer names LocalizedElement although the
// registered type is the derived one.
void LocalizationImage::registerType(ComponentRegistry& registry) {
    registry.add<LocalizationImage>("LocalizationImage").field("key", &LocalizedElement::key);
}

void LocalizationSprite::registerType(ComponentRegistry& registry) {
    registry.add<LocalizationSprite>("LocalizationSprite").field("key", &LocalizedElement::key);
}

void LocalizationText::registerType(ComponentRegistry& registry) {
    registry.add<LocalizationText>("LocalizationText").field("key", &LocalizedElement::key);
}

void LocalizationTypes::registerAll(ComponentRegistry& registry) {
    LocalizationText::registerType(registry);
    LocalizationImage::registerType(registry);
    LocalizationSprite::registerType(registry);
    ButtonLanguage::registerType(registry);
}

}  // namespace glintmoor
