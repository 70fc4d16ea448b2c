#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/ContactPoint.h"

namespace glintmoor {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a contact message tells its receiver about the other side. It is made for the call and
// lives only during it (see PhysicsEventBuffer): copy what you keep. Its pointers are live when
// the call begins and stay usable for the rest of the frame unless something destroys their
// targets at once; keep a Ref for anything held longer.
struct Collision {
    // The other collider, and the body it belongs to (null for a static collider).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The body's object when the other collider has a body, else the collider's own object.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, as the two met: taken before the step's
    // contact solving, so a body dropped to arrive at 5 units a second reads at least 5.
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;
};

}  // namespace glintmoor
