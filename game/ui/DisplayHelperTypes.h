#pragma once

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Registers the small display helpers that templates carry: layering, timed removal, rotators,
// the reward-button shake, outline effects and the tutorial highlight.
class DisplayHelperTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
