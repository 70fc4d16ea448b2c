#pragma once

#include "game/ui/LayerWithCanvas.h"

namespace glintmoor {

class ComponentRegistry;

// Draws its scene sprite `order` above the dialog canvas it follows, so it shows in front of the
// dialog; nothing without a sprite renderer on its object.
class SpriteLayerWithCanvas : public LayerWithCanvas {
public:
    static void registerType(ComponentRegistry& registry);

    void updateLayer() override;
};

}  // namespace glintmoor
