#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// An editor-only marker authored on some objects; it does nothing while the game runs.
class DestroyOnEditor : public Component {
public:
    static void registerType(ComponentRegistry& registry);
};

}  // namespace glintmoor
