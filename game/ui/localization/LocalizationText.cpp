/*
 * Copies the string found for the key into the object's Text; a key missing from the table blanks
 * the label.
 */
#include "game/ui/localization/LocalizationText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"

namespace glintmoor {

void LocalizationText::setLocalizeText() {
    if (Text* label = gameObject().getComponent<Text>()) {
        label->text = LocalizationManager::Instance().getLocalizeString(key);
    }
}

}  // namespace glintmoor
