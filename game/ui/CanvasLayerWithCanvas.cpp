#include "game/ui/CanvasLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace glintmoor {

void CanvasLayerWithCanvas::start() {
    if (updateLayerOnStart) {
        updateLayer();
    }
}

void CanvasLayerWithCanvas::updateLayer() {
    Canvas* own = gameObject().getComponent<Canvas>();
    if (own == nullptr) {
        // A nested canvas takes touches by itself here: no separate receiver is needed.
        own = gameObject().addComponent<Canvas>();
    }
    const int base = baseCanvas ? baseCanvas->sortingOrder : 0;
    own->sortingOrder = base + order;
}

}  // namespace glintmoor
