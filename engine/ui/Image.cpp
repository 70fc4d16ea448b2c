/*
 * Loads the picture lazily when it is asked for and can size the rect to it.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/ImageData.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {

void Image::setSprite(const std::string& path) {
    sprite = path;
}

std::shared_ptr<const ImageData> Image::picture() const {
    // Comparing paths also catches direct writes to the public sprite field. The path is
    // remembered even when loading gives null, so a missing file is not tried again each call.
    if (sprite != loadedSprite_) {
        loadedSprite_ = sprite;
        picture_ = sprite.empty() ? nullptr : ImageData::load(sprite);
    }
    return picture_;
}

void Image::setNativeSize() {
    auto image = picture();
    RectTransform* rt = RectTransform::of(gameObject());
    if (image == nullptr || rt == nullptr) {
        return;
    }
    rt->sizeDelta =
        glm::vec2(static_cast<float>(image->width()), static_cast<float>(image->height()));
    if (rt->anchorMin != rt->anchorMax) {
        // Stretched rects grow on the parent's size; only point anchors take a size outright.
        rt->anchorMax = rt->anchorMin;
    }
}

}  // namespace glintmoor
