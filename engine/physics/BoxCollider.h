#pragma once

#include "engine/physics/Collider.h"

namespace glintmoor {

// A box of `size` around `center`, in the object's space.
class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;
    glm::vec3 shapeCenter() const override { return center; }
    void describeShape(std::vector<float>& out) const override;
    bool shapeIs(const std::vector<float>& key) const override;
};

}  // namespace glintmoor
