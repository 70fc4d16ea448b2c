#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Marks an object the move hand may drag.
class HandDealMove : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // Added to the body's position to give the point the move beam aims at.
    glm::vec3 centerOffset{0.0f};

    virtual bool checkMove() { return true; }
};

}  // namespace glintmoor
