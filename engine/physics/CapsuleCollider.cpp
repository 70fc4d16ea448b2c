/*
 * Turns a radius, a whole length and an axis index into the matching Bullet capsule, and lists the
 * same fields as six numbers so that a change in them can be noticed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace glintmoor {

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(const glm::vec3& scale) const {
    if (direction < 0 || direction > 2) {
        Log::error("CapsuleCollider on \"" + gameObject().name() + "\": direction " +
                   std::to_string(direction) + " is not 0, 1 or 2");
        return nullptr;
    }
    glm::vec3 s = glm::abs(scale);
    float along = s[direction];
    // The cross-section stays round, so the larger cross scale wins: at scale (2, 3, 1) with
    // direction 1, radius 0.5 becomes 1 and height 2 becomes 6, leaving 4 for the straight part.
    float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
    float r = std::max(std::abs(radius) * across, 1e-4f);
    // Bullet's height is the straight part between the two round ends.
    float straight = std::max(std::abs(height) * along - 2.0f * r, 0.0f);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        default:
            return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void CapsuleCollider::describeShape(std::vector<float>& out) const {
    out.insert(out.end(),
               {center.x, center.y, center.z, radius, height, static_cast<float>(direction)});
}

// Keep order and count in step with describeShape, or an unchanged capsule never matches its key.
bool CapsuleCollider::shapeIs(const std::vector<float>& key) const {
    return key.size() == 6 && key[0] == center.x && key[1] == center.y && key[2] == center.z &&
           key[3] == radius && key[4] == height && key[5] == static_cast<float>(direction);
}

}  // namespace glintmoor
