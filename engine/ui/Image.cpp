#include "engine/ui/Image.h"

#include <optional>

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
    RectTransform* rt = RectTransform::of(gameObject());
    if (rt == nullptr) {
        return;
    }
    // The header has the size; the pixels wait for the first draw, which a headless run never
    // makes.
    std::optional<glm::ivec2> size = sprite.empty() ? std::nullopt : ImageData::sizeOf(sprite);
    if (!size) {
        auto image = picture();
        if (image == nullptr) {
            return;
        }
        size = glm::ivec2(image->width(), image->height());
    }
    rt->sizeDelta = glm::vec2(static_cast<float>(size->x), static_cast<float>(size->y));
    if (rt->anchorMin != rt->anchorMax) {
        // Stretched rects grow on the parent's size; only point anchors take a size outright.
        rt->anchorMax = rt->anchorMin;
    }
}

}  // namespace glintmoor
