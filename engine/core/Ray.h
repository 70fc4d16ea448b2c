#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

// A half-line in world space. `direction` is unit length when a camera or the physics made it.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace glintmoor
