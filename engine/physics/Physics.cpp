/*
 * Forwards static calls to the current physics world, so callers can query it and change its
 * settings without holding a PhysicsWorld. Nothing is stored or checked here:
 * PhysicsWorld::current() is asked afresh on each call, and argument checks, distance limits and
 * the transform sync happen in the world's own queries. The three raycast overloads meet in one
 * world method that takes the hit as a pointer.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace glintmoor {

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask, RaycastHit& hit) {
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      int layerMask) {
    // A null hit asks for a yes or no alone, so the world skips building a RaycastHit.
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // The ray is only unpacked; its direction may have any nonzero length, since the world
    // normalizes it before scaling by the distance.
    return PhysicsWorld::current().raycast(ray.origin, ray.direction, maxDistance, layerMask, &hit);
}

std::vector<RaycastHit> Physics::raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask) {
    return PhysicsWorld::current().raycastAll(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::sphereCastAll(const glm::vec3& origin, float radius,
                                               const glm::vec3& direction, float maxDistance,
                                               int layerMask) {
    return PhysicsWorld::current().sphereCastAll(origin, radius, direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius,
                                              int layerMask) {
    return PhysicsWorld::current().overlapSphere(center, radius, layerMask);
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::current().gravity();
}

void Physics::setGravity(const glm::vec3& gravity) {
    PhysicsWorld::current().setGravity(gravity);
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::current().ignoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::current().getIgnoreLayerCollision(layerA, layerB);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::current().queriesHitTriggers();
}

void Physics::setQueriesHitTriggers(bool hit) {
    PhysicsWorld::current().setQueriesHitTriggers(hit);
}

void Physics::syncTransforms() {
    PhysicsWorld::current().syncTransforms();
}

}  // namespace glintmoor
