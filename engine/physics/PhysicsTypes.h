#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the physics components (bodies and colliders) and their fields with content.
class PhysicsTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
