#pragma once

#include "engine/physics/Collider.h"

namespace glintmoor {

// A rod with round ends along one axis of the object (`direction` 0, 1, 2 for x, y, z);
// `height` is the whole length, ends included.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    void describeShape(std::vector<float>& out) const override;
    bool shapeIs(const std::vector<float>& key) const override;
};

}  // namespace glintmoor
