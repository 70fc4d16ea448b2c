#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace glintmoor {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One result of a ray cast or sweep. The object hit is the body's object when the collider
// belongs to a body, otherwise the collider's own object.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Ref<Collider> colliderRef;
    Ref<Rigidbody> rigidbodyRef;

    Collider* collider() const { return colliderRef.get(); }
    Rigidbody* rigidbody() const { return rigidbodyRef.get(); }
    Transform* transform() const;
    GameObject* gameObject() const;
};

}  // namespace glintmoor
