#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Keeps its object alive across scene loads (the persistent object carries it).
class DontDestroy : public Component {
public:
    static void registerType(ComponentRegistry& registry);
    void awake() override;
};

}  // namespace glintmoor
