#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Spikes: whoever touches them dies.
class Thorn : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace glintmoor
