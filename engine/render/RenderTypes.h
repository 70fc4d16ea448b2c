#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the renderers and particle systems with content, each field under its member name.
class RenderTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
