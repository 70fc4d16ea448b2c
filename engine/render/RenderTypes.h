#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the renderers, lights and particle systems with content, each field under its member
// name.
class RenderTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
