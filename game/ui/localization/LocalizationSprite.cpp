#include "game/ui/localization/LocalizationSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LocalizationManager.h"
#include "game/core/funsig.h"

namespace glintmoor {
void LocalizationSprite::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(this, [this] { setLocalizeImage(); });
    setLocalizeImage();
}

void LocalizationSprite::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.removeOwner(this);
}

void LocalizationSprite::setLocalizeImage() {
    if (SpriteRenderer* sprite = gameObject().getComponent<SpriteRenderer>()) {
        sprite->sprite = LocalizationManager::Instance().getLocalizeSprite(key);
    }
}

}  // namespace glintmoor
