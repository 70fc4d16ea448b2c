#pragma once

#include "game/ui/Rotator.h"

namespace glintmoor {

class ComponentRegistry;

// Turns its object steadily about its own up axis, `speed` degrees a second.
class YRotate : public Rotator {
public:
    static void registerType(ComponentRegistry& registry);

    YRotate() : Rotator(glm::vec3(0.0f, 1.0f, 0.0f)) {}
};

}  // namespace glintmoor
