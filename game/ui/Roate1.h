#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Turns its object steadily about its own forward axis, `speed` degrees a second.
class Roate1 : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    float speed = 90.0f;
    // Real frame time, so it keeps turning while the game is paused.
    bool useUnscaledTime = false;

    void update() override;
};

}  // namespace glintmoor
