#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace glintmoor {

class ImageData;

// A picture on a user-interface canvas, tinted by `color`; plain colour without a sprite.
class Image : public Component {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, each 0..1
    std::string sprite;                       // picture resource path ("UI/Pictures/dot")
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool raycastTarget = true;

    void setSprite(const std::string& path);
    // The picture `sprite` names, loaded on first use; null for plain colour or a missing file.
    std::shared_ptr<const ImageData> picture() const;
    // Sizes the RectTransform to the picture's pixels.
    void setNativeSize();

private:
    mutable std::shared_ptr<const ImageData> picture_;
    mutable std::string loadedSprite_;
};

}  // namespace glintmoor
