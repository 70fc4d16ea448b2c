#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the user-interface components (canvases, buttons, touch surfaces) with content.
class UiTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
