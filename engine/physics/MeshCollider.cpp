/*
 * Builds a Bullet convex hull from scaled points and uses the unscaled coordinates, three per
 * point, as the key that tells whether the hull is out of date.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace glintmoor {

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const glm::vec3& scale) const {
    if (points.empty()) {
        Log::error("MeshCollider on \"" + gameObject().name() + "\" has no points");
        return nullptr;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points) {
        glm::vec3 q = p * scale;
        // `false` puts off the bounding box update, which would otherwise run for every point;
        // recalcLocalAabb after the loop makes up for it.
        hull->addPoint(btVector3(q.x, q.y, q.z), false);
    }
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // The margin grows the hull outwards; keep it small so the hull stays the authored size.
    hull->setMargin(0.01f);
    // Derives the faces from the points as they now stand, so it has to follow every change to
    // them.
    hull->initializePolyhedralFeatures();
    return hull;
}

void MeshCollider::describeShape(std::vector<float>& out) const {
    for (const glm::vec3& p : points) {
        out.insert(out.end(), {p.x, p.y, p.z});
    }
}

bool MeshCollider::shapeIs(const std::vector<float>& key) const {
    // The size test also keeps the indexing below in range: 8 points need 24 numbers.
    if (key.size() != points.size() * 3) {
        return false;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (key[3 * i] != points[i].x || key[3 * i + 1] != points[i].y ||
            key[3 * i + 2] != points[i].z) {
            return false;
        }
    }
    return true;
}

}  // namespace glintmoor
