#include "game/ui/localization/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/funsig.h"

namespace glintmoor {
namespace {

funsig<> refresh(LocalizationText* self) {
    return funsig<>::bind(self, &LocalizationText::setLocalizeText);
}

}  // namespace

void LocalizationText::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(refresh(this));
    setLocalizeText();
}

void LocalizationText::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.remove(refresh(this));
}

void LocalizationText::setLocalizeText() {
    if (Text* label = gameObject().getComponent<Text>()) {
        label->text = LocalizationManager::Instance().getLocalizeString(key);
    }
}

}  // namespace glintmoor
