#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Canvas;
class ComponentRegistry;

// Keeps its object's part of the interface in front of (or behind) the dialog canvas it
// follows, by giving it a canvas of its own sorted `order` above the base.
class CanvasLayerWithCanvas : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Canvas> baseCanvas;
    int order = 1;
    bool updateLayerOnStart = true;

    void start() override;
    void updateLayer();
};

}  // namespace glintmoor
