#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

// The root of a piece of user interface drawn over the scene. Canvases with a higher
// sortingOrder are drawn, and take touches, above those with a lower one. A canvas inside
// another keeps its parent's layout but sorts by its own order, against every other canvas.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    // The canvas a component belongs to: the nearest one on its object or an ancestor.
    static Canvas* of(const Component& component);
    // That canvas's sorting order, or 0 outside any canvas.
    static int sortingOrderOf(const Component& component);
};

}  // namespace glintmoor
