#pragma once

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Registers the home screen's component types.
class ComposeTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
