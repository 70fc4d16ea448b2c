#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Keeps its object alive across scene loads (the persistent object carries it).
class DontDestroy : public Component {
public:
    static void registerType(ComponentRegistry& registry);
    void awake() override;
};

}  // namespace glintmoor
