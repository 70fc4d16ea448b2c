/*
 * Copies the configured layer name and order onto the object's LineRenderer once, at start; later
 * field changes are not picked up.
 */
#include "game/ui/TrailLayer.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace glintmoor {

void TrailLayer::start() {
    if (auto* trail = gameObject().getComponent<LineRenderer>()) {
        trail->sortingLayerName = layerName;
        trail->sortingOrder = sortingOrder;
    }
}

}  // namespace glintmoor
