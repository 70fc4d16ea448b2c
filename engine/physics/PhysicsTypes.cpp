/*
 * Ties the names of the rigid body and collider fields to pointers to their members, so the
 * registry can reach them by name. registerAll walks through the types one after another. Collider
 * kinds pass through addCollider, which enters the shared fields first and returns the builder, so
 * the same chain goes on with the kind's own fields.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace glintmoor {
namespace {

// The collider base is abstract, so each kind carries the common fields itself.
template <class C>
ComponentRegistry::Builder<C> addCollider(ComponentRegistry& registry, const std::string& name) {
    // C must derive from Collider, because the shared fields are given as pointers to Collider
    // members. BoxCollider thus ends with five fields: three from here, then center and size.
    auto builder = registry.add<C>(name);
    builder.field("isTrigger", &Collider::isTrigger)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
    return builder;
}

}  // namespace

void PhysicsTypes::registerAll(ComponentRegistry& registry) {
    // The names are plain strings, so renaming a member does not rename its registered field.
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("interpolation", &Rigidbody::interpolation)
        .field("continuousCollision", &Rigidbody::continuousCollision)
        .field("constraints", &Rigidbody::constraints);
    addCollider<BoxCollider>(registry, "BoxCollider")
        .field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size);
    addCollider<SphereCollider>(registry, "SphereCollider")
        .field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius);
    addCollider<CapsuleCollider>(registry, "CapsuleCollider")
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
    addCollider<MeshCollider>(registry, "MeshCollider").field("points", &MeshCollider::points);
}

}  // namespace glintmoor
