/*
 * Builds a Bullet sphere from the radius and scale, and writes and compares a four-number key of
 * the unscaled shape.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace glintmoor {

std::unique_ptr<btCollisionShape> SphereCollider::createShape(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    // Radius 0.5 with scale (1, -3, 2) gives 1.5; the floor keeps a zero radius or scale from
    // yielding a sphere of no size.
    float r = std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

void SphereCollider::describeShape(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, radius});
}

bool SphereCollider::shapeIs(const std::vector<float>& key) const {
    return key.size() == 4 && key[0] == center.x && key[1] == center.y && key[2] == center.z &&
           key[3] == radius;
}

}  // namespace glintmoor
