#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the level objects with content: the rescue targets, the tutorial overlay, the gunmen,
// the laser turret and the hazards. After the hands: the gunman, the companion and the water are
// ice receivers and start with the receiver's fields.
// The folder's registerType functions are defined in LevelObjectTypes.cpp (docs/cpp-idioms.md).
class LevelObjectTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
