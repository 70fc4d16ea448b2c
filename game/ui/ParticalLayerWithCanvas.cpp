/*
 * Applies the base's sorting layer and order to the particle renderer, which is looked up again on
 * each call.
 */
#include "game/ui/ParticalLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace glintmoor {

void ParticalLayerWithCanvas::updateLayer() {
    if (auto* renderer = gameObject().getComponent<ParticleSystemRenderer>()) {
        follow(*renderer);
    }
}

}  // namespace glintmoor
