/*
 * Applies the base's sorting layer and order to the sprite renderer, looked up again on each call.
 */
#include "game/ui/SpriteLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace glintmoor {

void SpriteLayerWithCanvas::updateLayer() {
    if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) {
        follow(*renderer);
    }
}

}  // namespace glintmoor
