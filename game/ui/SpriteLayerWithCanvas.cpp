/*
 * Hands the object's own sprite renderer to RendererLayer::follow, with the base canvas and order,
 * once at start; an object without a renderer is left alone.
 */
#include "game/ui/SpriteLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/ui/RendererLayer.h"

namespace glintmoor {

void SpriteLayerWithCanvas::start() {
    updateLayer();
}

void SpriteLayerWithCanvas::updateLayer() {
    if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) {
        RendererLayer::follow(*renderer, baseCanvas.get(), order);
    }
}

}  // namespace glintmoor
