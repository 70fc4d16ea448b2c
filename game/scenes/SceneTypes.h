#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the controllers of the level and loading scenes (their base, BaseController, comes
// with the core's types, which must be registered first).
// The folder's registerType functions are defined in SceneTypes.cpp (docs/cpp-idioms.md).
class SceneTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
