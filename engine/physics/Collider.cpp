/*
 * Ties a collider's enabled time to its membership of the physics world and answers questions
 * about its body and box. `state_` is null while the collider is outside the world, and the
 * destructor and `bounds` branch on it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

// Covers destruction while still in the world; with no engine or no physics world left there is
// nothing to leave.
Collider::~Collider() {
    if (state_ != nullptr && Engine::currentOrNull() != nullptr) {
        if (auto* world = Engine::current().findService<PhysicsWorld>()) {
            world->remove(*this);
        }
    }
}

void Collider::onEnable() {
    PhysicsWorld::current().add(*this);
}

void Collider::onDisable() {
    PhysicsWorld::current().remove(*this);
}

bool Collider::shapeIs(const std::vector<float>& key) const {
    std::vector<float> now;
    describeShape(now);
    return now == key;
}

Rigidbody* Collider::attachedRigidbody() const {
    // Read from the hierarchy, so it is right at once after a body is added or removed.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        // A disabled body is passed over, so an enabled one further up can still be found.
        if (auto* body = t->gameObject().getComponent<Rigidbody>();
            body != nullptr && body->isActiveAndEnabled()) {
            return body;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    if (state_ == nullptr) {
        return {transform().position(), glm::vec3(0.0f)};
    }
    return PhysicsWorld::current().bounds(*this);
}

}  // namespace glintmoor
