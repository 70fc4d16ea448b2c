#pragma once

#include "engine/physics/Collider.h"

namespace glintmoor {

// A ball around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    void describeShape(std::vector<float>& out) const override;
    bool shapeIs(const std::vector<float>& key) const override;
};

}  // namespace glintmoor
