#pragma once

#include "game/ui/LayerWithCanvas.h"

namespace glintmoor {

class ComponentRegistry;

// Keeps its object's part of the interface in front of (or behind) the dialog canvas it
// follows, by giving it a canvas of its own sorted `order` above the base.
class CanvasLayerWithCanvas : public LayerWithCanvas {
public:
    static void registerType(ComponentRegistry& registry);

    void updateLayer() override;
};

}  // namespace glintmoor
