#include "game/ui/localization/LocalizationImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/LocalizationManager.h"
#include "game/core/funsig.h"

namespace glintmoor {
void LocalizationImage::awake() {
    LocalizationManager::Instance().onLanguageChanged.add(this, [this] { setLocalizeImage(); });
    setLocalizeImage();
}

void LocalizationImage::onDestroy() {
    LocalizationManager::Instance().onLanguageChanged.removeOwner(this);
}

void LocalizationImage::setLocalizeImage() {
    if (Image* image = gameObject().getComponent<Image>()) {
        image->setSprite(LocalizationManager::Instance().getLocalizeSprite(key));
        if (image->type != Image::Type::Sliced) {
            image->setNativeSize();
        }
    }
}

}  // namespace glintmoor
