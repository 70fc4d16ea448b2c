#pragma once

#include "game/ui/LayerWithCanvas.h"

namespace glintmoor {

class ComponentRegistry;

// Draws its particle effect `order` above the dialog canvas it follows, so it shows in front of
// the dialog; nothing without a particle renderer on its object.
class ParticalLayerWithCanvas : public LayerWithCanvas {
public:
    static void registerType(ComponentRegistry& registry);

    void updateLayer() override;
};

}  // namespace glintmoor
