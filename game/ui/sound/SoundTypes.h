#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the sound switches and the click-sound button with the content loader.
class SoundTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
