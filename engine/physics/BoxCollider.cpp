#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace glintmoor {

std::unique_ptr<btCollisionShape> BoxCollider::createShape(const glm::vec3& scale) const {
    glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; a thin bar needs a thinner margin than the default.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, smallest * 0.5f));
    return box;
}

void BoxCollider::describeShape(std::vector<float>& out) const {
    out.insert(out.end(), {center.x, center.y, center.z, size.x, size.y, size.z});
}

bool BoxCollider::shapeIs(const std::vector<float>& key) const {
    return key.size() == 6 && key[0] == center.x && key[1] == center.y && key[2] == center.z &&
           key[3] == size.x && key[4] == size.y && key[5] == size.z;
}

}  // namespace glintmoor
