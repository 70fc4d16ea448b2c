#pragma once

#include "game/ui/Rotator.h"

namespace glintmoor {

class ComponentRegistry;

// Turns its object steadily about its own forward axis, `speed` degrees a second.
class Roate1 : public Rotator {
public:
    static void registerType(ComponentRegistry& registry);

    Roate1() : Rotator(glm::vec3(0.0f, 0.0f, 1.0f)) {}
};

}  // namespace glintmoor
