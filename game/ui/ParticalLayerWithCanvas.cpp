/*
 * Gives the particle renderer the canvas's sorting order plus `order`, so 10 and 1 make 11; a
 * missing canvas counts as 0. The sum is not refreshed by itself when the canvas changes.
 */
#include "game/ui/ParticalLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/ui/RendererLayer.h"

namespace glintmoor {

void ParticalLayerWithCanvas::start() {
    if (updateLayerOnStart) {
        updateLayer();
    }
}

void ParticalLayerWithCanvas::updateLayer() {
    if (auto* renderer = gameObject().getComponent<ParticleSystemRenderer>()) {
        RendererLayer::follow(*renderer, baseCanvas.get(), order);
    }
}

}  // namespace glintmoor
