#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

class btCollisionShape;

namespace glintmoor {

class Rigidbody;
struct PhysicsColliderState;

// A solid shape or a trigger volume on an object. It belongs to the body on its object or on the
// nearest ancestor; without one it is fixed. The object's scale applies. A trigger volume meets
// everything and reports overlaps but stops nothing.
class Collider : public Component {
public:
    bool isTrigger = false;
    // Of the body as a whole, taken from its first collider; two touching surfaces use the
    // average of theirs.
    float friction = 0.6f;
    float bounciness = 0.0f;

    ~Collider() override;

    // The body this collider moves with, or null when it is fixed.
    Rigidbody* attachedRigidbody() const;
    // The world box around the shape as the physics sees it; empty at the object's position
    // while the collider is not in the world (disabled, or on an inactive object).
    Bounds bounds() const;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider() = default;

    // The shape, centred on its own origin, with `scale` (the object's world scale) applied;
    // null, logged, when the fields make no shape.
    virtual std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const = 0;
    // Where the shape's origin sits in the object's unscaled space.
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }
    // Appends the numbers that define the shape: when they change the world rebuilds it.
    virtual void describeShape(std::vector<float>& out) const = 0;
    // Whether describeShape would append exactly `key`; asked of every collider every frame, so
    // the shapes override it to compare in place.
    virtual bool shapeIs(const std::vector<float>& key) const;

private:
    friend class PhysicsWorld;
    PhysicsColliderState* state_ = nullptr;
};

}  // namespace glintmoor
