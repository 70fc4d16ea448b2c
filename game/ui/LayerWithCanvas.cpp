/*
 * Adds the helper's offset to the followed canvas's sorting order and writes the result to a
 * renderer that the subclass picks in updateLayer; a missing canvas counts as order 0.
 */
#include "game/ui/LayerWithCanvas.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace glintmoor {

void LayerWithCanvas::start() {
    if (updateLayerOnStart) {
        updateLayer();
    }
}

int LayerWithCanvas::layerOrder() const {
    return (baseCanvas ? baseCanvas->sortingOrder : 0) + order;
}

void LayerWithCanvas::follow(Renderer& renderer) const {
    renderer.sortingLayerName = "Default";
    renderer.sortingOrder = layerOrder();
}

}  // namespace glintmoor
