/*
 * Each rectangle, corner and matrix is read from UiLayout's placement of the object at the moment
 * of the call, and this class keeps no copy. The only arithmetic done here is the canvas scale and
 * the division by it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiLayout.h"

namespace glintmoor {

float RectTransform::canvasScale(float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return 1.0f;
    }
    // Averaging logarithms gives the geometric mean of the two ratios: a 2160x1920 screen has
    // ratios 2 and 1 and gets about 1.41.
    float logWidth = std::log(width / kReferenceWidth);
    float logHeight = std::log(height / kReferenceHeight);
    return std::exp(logWidth + (logHeight - logWidth) * 0.5f);
}

float RectTransform::canvasScale() {
    return canvasScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

glm::vec4 RectTransform::layoutRectOf(const GameObject& object) {
    return UiLayout::placementOf(object).rect;
}

std::array<glm::vec2, 4> RectTransform::screenCornersOf(const GameObject& object) {
    return UiLayout::placementOf(object).corners();
}

glm::mat3 RectTransform::layoutToScreenOf(const GameObject& object) {
    return UiLayout::placementOf(object).toScreen;
}

RectTransform* RectTransform::of(GameObject& object) {
    return object.getComponent<RectTransform>();
}

glm::vec4 RectTransform::screenRect() const {
    return UiLayout::placementOf(gameObject()).bounds();
}

glm::vec2 RectTransform::size() const {
    // The layout rect is in screen pixels and ignores the Transform's scale and rotation, so
    // neither changes this size.
    glm::vec4 r = layoutRect();
    return glm::vec2(r.z - r.x, r.w - r.y) / canvasScale();
}

}  // namespace glintmoor
