#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// An editor-only marker authored on some objects; it does nothing while the game runs.
class DestroyOnEditor : public Component {
public:
    static void registerType(ComponentRegistry& registry);
};

}  // namespace glintmoor
