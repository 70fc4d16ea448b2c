#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the home screen's component types.
// The folder's registerType functions are defined in ComposeTypes.cpp (docs/cpp-idioms.md).
class ComposeTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
