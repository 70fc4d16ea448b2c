#include "game/ui/CanvasLayerWithCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace glintmoor {

void CanvasLayerWithCanvas::updateLayer() {
    Canvas* own = gameObject().getComponent<Canvas>();
    if (own == nullptr) {
        // A nested canvas takes touches by itself here: no separate receiver is needed.
        own = gameObject().addComponent<Canvas>();
    }
    own->sortingOrder = layerOrder();
}

}  // namespace glintmoor
