#pragma once

#include <array>
#include <glm/glm.hpp>

namespace glintmoor {

class GameObject;

// The layout of canvas objects on the current Screen: each object's rect in its canvas's
// unscaled space and the matrix that takes that space to screen pixels (the scales and z
// rotations of the object and its ancestors, each about its pivot).
class UiLayout {
public:
    struct Placement {
        glm::vec4 rect{0.0f};  // x0, y0, x1, y1 before scale and rotation
        glm::mat3 toScreen{1.0f};
        float canvasScale = 1.0f;

        glm::vec2 toScreenPoint(glm::vec2 p) const {
            return glm::vec2(toScreen * glm::vec3(p, 1.0f));
        }
        std::array<glm::vec2, 4> corners() const;
        glm::vec4 bounds() const;
        // Whether a screen point lies in the transformed rect.
        bool contains(glm::vec2 screen) const;
    };

    // The screen as the placement of a canvas root.
    static Placement screen();
    // The placement of `child` inside `parent`'s.
    static Placement childOf(const Placement& parent, const GameObject& child);
    // Walks up to the canvas root; a root, or an object outside every canvas, fills the screen.
    static Placement placementOf(const GameObject& object);
    // True for an object carrying a Canvas with no Canvas above it.
    static bool isCanvasRoot(const GameObject& object);
};

}  // namespace glintmoor
