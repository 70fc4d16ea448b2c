/*
 * Subscribes with itself as owner, so that onDestroy can remove the callback, which holds this,
 * before the element is gone.
 */
#include "game/ui/localization/LocalizedElement.h"

#include "game/core/LocalizationManager.h"

namespace glintmoor {

void LocalizedElement::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(this, [this] { localize(); });
    localize();
}

void LocalizedElement::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.removeOwner(this);
}

}  // namespace glintmoor
