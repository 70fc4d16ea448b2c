#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the platform layer's own component types (cameras, images...) with content.
class EngineTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
