#include "game/ui/TrailLayer.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/LineRenderer.h"

namespace glintmoor {

void TrailLayer::registerType(ComponentRegistry& registry) {
    registry.add<TrailLayer>("TrailLayer")
        .field("sortingOrder", &TrailLayer::sortingOrder)
        .field("layerName", &TrailLayer::layerName);
}

void TrailLayer::start() {
    if (auto* trail = gameObject().getComponent<LineRenderer>()) {
        trail->sortingLayerName = layerName;
        trail->sortingOrder = sortingOrder;
    }
}

}  // namespace glintmoor
