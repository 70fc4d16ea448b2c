#include "game/ui/RendererLayer.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace glintmoor {

void RendererLayer::follow(Renderer& renderer, const Canvas* baseCanvas, int order) {
    // Canvases here carry no sorting layer of their own: all of them draw on "Default".
    renderer.sortingLayerName = "Default";
    renderer.sortingOrder = (baseCanvas != nullptr ? baseCanvas->sortingOrder : 0) + order;
}

}  // namespace glintmoor
