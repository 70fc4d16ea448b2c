#include "game/ui/localization/LocalizationSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LocalizationManager.h"
#include "game/core/funsig.h"

namespace glintmoor {
namespace {

funsig<> refresh(LocalizationSprite* self) {
    return funsig<>::bind(self, &LocalizationSprite::setLocalizeImage);
}

}  // namespace

void LocalizationSprite::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(refresh(this));
    setLocalizeImage();
}

void LocalizationSprite::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.remove(refresh(this));
}

void LocalizationSprite::setLocalizeImage() {
    if (SpriteRenderer* sprite = gameObject().getComponent<SpriteRenderer>()) {
        sprite->sprite = LocalizationManager::Instance().getLocalizeSprite(key);
    }
}

}  // namespace glintmoor
