#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace glintmoor {

class Collider;

// Queries and settings of the running engine's physics world. Directions need not be unit
// length; "unlimited" distances reach PhysicsWorld::kMaxQueryDistance. A ray or sweep that starts
// inside a collider does not hit that collider; a sphere sweep does report what it overlaps at
// its start, at distance 0.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Every layer but "Ignore Raycast" (2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr int kAllLayers = ~0;

    // The first hit; `hit` is written only when there is one.
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        int layerMask, RaycastHit& hit);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // Every collider on the line, nearest first.
    static std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = kDefaultRaycastLayers);
    // Every collider the moving sphere meets, nearest first.
    static std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius,
                                                 const glm::vec3& direction,
                                                 float maxDistance = kInfinity,
                                                 int layerMask = kDefaultRaycastLayers);
    static std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                int layerMask = kAllLayers);

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& gravity);
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);
    // Whether queries meet trigger volumes (they do at first).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    // Pushes transform changes into the world now (queries and steps do it anyway).
    static void syncTransforms();
};

}  // namespace glintmoor
