#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the beams the hands and the laser turret create with content.
// The folder's registerType functions are defined in BeamTypes.cpp (docs/cpp-idioms.md).
class BeamTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
