#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace glintmoor {

class GameObject;

// Where an object of a canvas sits: a box in its parent's rect, in reference pixels of a
// 1080x1920 canvas that is scaled to the screen. The anchors pick a part of the parent's rect,
// sizeDelta grows it, and the pivot is the point that sits at anchoredPosition and about which
// the Transform's scale and z rotation apply.
class RectTransform : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Screen pixels per reference pixel for a screen of width x height: halfway, in log space,
    // between matching the width and matching the height.
    static float canvasScale(float width, float height);
    // The canvas scale for the current Screen.
    static float canvasScale();

    // The rect of `object` laid out on the current Screen (x0, y0, x1, y1 pixels, origin
    // bottom-left), before any scale or rotation. Objects without a RectTransform fill their
    // parent's rect; a canvas root fills the screen.
    static glm::vec4 layoutRectOf(const GameObject& object);
    // The corners after the scales and rotations of the object and its ancestors, in the order
    // bottom-left, bottom-right, top-right, top-left.
    static std::array<glm::vec2, 4> screenCornersOf(const GameObject& object);
    // Layout space (the object's unrotated, unscaled rect) to screen pixels.
    static glm::mat3 layoutToScreenOf(const GameObject& object);
    // The RectTransform of `object`, or null.
    static RectTransform* of(GameObject& object);

    glm::vec4 layoutRect() const { return layoutRectOf(gameObject()); }
    std::array<glm::vec2, 4> screenCorners() const { return screenCornersOf(gameObject()); }
    // The screen box that holds the corners: the layout rect when nothing is scaled or turned.
    glm::vec4 screenRect() const;
    glm::vec2 size() const;  // in reference pixels
};

}  // namespace glintmoor
