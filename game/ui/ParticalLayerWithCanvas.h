#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Canvas;
class ComponentRegistry;

// Draws its particle effect `order` above the dialog canvas it follows, so it shows in front of the
// dialog.
class ParticalLayerWithCanvas : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Canvas> baseCanvas;
    int order = 1;
    bool updateLayerOnStart = true;

    void start() override;
    // Nothing without a renderer of that kind on this object.
    void updateLayer();
};

}  // namespace glintmoor
