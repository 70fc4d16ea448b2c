#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the beams the hands and the laser turret create with content.
class BeamTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
