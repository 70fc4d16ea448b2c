#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the home screen's component types.
class ComposeTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
