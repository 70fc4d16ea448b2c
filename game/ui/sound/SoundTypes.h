#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the sound switches and the click-sound button with the content loader.
// The folder's registerType functions are defined in SoundTypes.cpp (docs/cpp-idioms.md).
class SoundTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
