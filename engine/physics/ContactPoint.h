#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

class Collider;

// One point where two colliders touch, as seen by the receiver of the contact message: the normal
// points out of the other collider, towards this one.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    // Negative while the two overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace glintmoor
