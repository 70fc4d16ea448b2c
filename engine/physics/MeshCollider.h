#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace glintmoor {

// The convex hull of a set of points in the object's space.
class MeshCollider : public Collider {
public:
    std::vector<glm::vec3> points;

    // Replaces the hull; the world rebuilds it at the next step or query.
    void setPoints(std::vector<glm::vec3> newPoints) { points = std::move(newPoints); }

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
    void describeShape(std::vector<float>& out) const override;
    bool shapeIs(const std::vector<float>& key) const override;
};

}  // namespace glintmoor
