#include "game/ui/localization/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/funsig.h"

namespace glintmoor {
void LocalizationText::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(this, [this] { setLocalizeText(); });
    setLocalizeText();
}

void LocalizationText::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.removeOwner(this);
}

void LocalizationText::setLocalizeText() {
    if (Text* label = gameObject().getComponent<Text>()) {
        label->text = LocalizationManager::Instance().getLocalizeString(key);
    }
}

}  // namespace glintmoor
