/*
 * Resolves a hit to its object by trying the body before the collider, and gives null, for the
 * transform too, when neither reference yields anything.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace glintmoor {

Transform* RaycastHit::transform() const {
    GameObject* object = gameObject();
    return object != nullptr ? &object->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    if (Rigidbody* body = rigidbody()) {
        return &body->gameObject();
    }
    if (Collider* c = collider()) {
        return &c->gameObject();
    }
    return nullptr;
}

}  // namespace glintmoor
