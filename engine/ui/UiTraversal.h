#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/ui/UiLayout.h"

namespace glintmoor {

class Canvas;
class GameObject;

// Walks the running engine's canvases in painting order (lowest sorting order first, creation
// order among equals), each one's active objects depth-first in child order, with the clip and
// the holes that masks and scroll views above each object impose. A canvas inside another is a
// layer of its own: its subtree is left out of its parent's walk and walked in its own turn,
// still laid out in its parent's rect and clipped by the masks above it. Painting and touch
// routing share it, so a touch finds exactly what is on screen.
class UiTraversal {
public:
    struct Visit {
        GameObject& object;
        const UiLayout::Placement& placement;
        // Scissor box (x0, y0, x1, y1 pixels) from non-inverted masks and scroll views above.
        const std::optional<glm::vec4>& clip;
        // Screen boxes of inverted masks above: the object shows only outside them.
        const std::vector<glm::vec4>& holes;
        // False for the graphic of a mask that hides its own graphic.
        bool showGraphic;
        // The object is an inverted mask: its own graphic sits in its hole and catches nothing.
        bool isHole;
    };
    using Visitor = std::function<void(const Visit&)>;

    // Every shown canvas, root or nested, in painting order. A disabled canvas hides everything
    // below it, nested canvases included.
    static std::vector<Canvas*> canvases();
    // `before` runs on an object before its children, `after` (optional) after them.
    static void walk(const Visitor& before, const Visitor& after = nullptr);
};

}  // namespace glintmoor
