/*
 * Finds the canvas governing a component by searching upward, so a nested canvas's order hides its
 * ancestors' orders.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"

namespace glintmoor {

Canvas* Canvas::of(const Component& component) {
    return component.gameObject().getComponentInParent<Canvas>();
}

int Canvas::sortingOrderOf(const Component& component) {
    const Canvas* canvas = of(component);
    return canvas != nullptr ? canvas->sortingOrder : 0;
}

}  // namespace glintmoor
