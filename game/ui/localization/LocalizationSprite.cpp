/*
 * Replaces the sprite on the object's SpriteRenderer with the one found for the key; an object
 * without that renderer stays unchanged.
 */
#include "game/ui/localization/LocalizationSprite.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/LocalizationManager.h"

namespace glintmoor {

void LocalizationSprite::setLocalizeImage() {
    if (SpriteRenderer* sprite = gameObject().getComponent<SpriteRenderer>()) {
        sprite->sprite = LocalizationManager::Instance().getLocalizeSprite(key);
    }
}

}  // namespace glintmoor
