/*
 * A tap changes the language first and redraws the label second, so the label reads the name of
 * the language now in force.
 */
#include "game/ui/localization/ButtonLanguage.h"

#include "game/core/LocalizationManager.h"

namespace glintmoor {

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
