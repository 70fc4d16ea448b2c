#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the level framework with content: the scene helpers, the controllers' base,
// start-up and the two scene covers (the controllers themselves are SceneTypes').
// The folder's registerType functions are defined in CoreTypes.cpp (docs/cpp-idioms.md).
class CoreTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
