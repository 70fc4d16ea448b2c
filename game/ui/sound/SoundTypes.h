#pragma once

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Registers the sound switches and the click-sound button with the content loader.
class SoundTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
