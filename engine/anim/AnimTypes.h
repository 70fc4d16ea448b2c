#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the animation components (Animator) and their enumerations with content.
class AnimTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
