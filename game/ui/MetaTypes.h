#pragma once

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Registers the meta game around the composition screen: the brush dialog and its slots, the
// unlock dialogs, the bonus offer and hand choice, the material and hand introductions, the free
// gift and the reminder request. After the dialog framework, whose types they derive from.
class MetaTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
