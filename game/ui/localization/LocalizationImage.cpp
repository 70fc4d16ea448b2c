/*
 * Looks up the key's sprite and sets it on the object's Image before any resizing, because the
 * native size comes from the sprite; without an Image nothing happens.
 */
#include "game/ui/localization/LocalizationImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/LocalizationManager.h"

namespace glintmoor {

void LocalizationImage::setLocalizeImage() {
    if (Image* image = gameObject().getComponent<Image>()) {
        image->setSprite(LocalizationManager::Instance().getLocalizeSprite(key));
        if (image->type != Image::Type::Sliced) {
            image->setNativeSize();
        }
    }
}

}  // namespace glintmoor
