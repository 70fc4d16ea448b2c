#include "game/ui/localization/ButtonLanguage.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/localization/LocalizationManager.h"

namespace glintmoor {

void ButtonLanguage::registerType(ComponentRegistry& registry) {
    registry.add<ButtonLanguage, ButtonBase>("ButtonLanguage")
        .field("language", &ButtonLanguage::language);
}

void ButtonLanguage::start() {
    ButtonBase::start();
    showName();
}

void ButtonLanguage::OnClick() {
    LocalizationManager::Instance().changeLanguage();
    showName();
}

void ButtonLanguage::showName() {
    if (language) {
        language->text = LocalizationManager::Instance().getLanguageName();
    }
}

}  // namespace glintmoor
