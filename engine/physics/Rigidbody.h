#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace glintmoor {

struct PhysicsBodyState;

// Makes its object a simulated body. Its shape is every collider on the object and on the
// children that have no body of their own; without a body those colliders are fixed level
// geometry. Changes to the fields take effect at the next physics step or query; a body in the
// play plane (the default constraints) never moves along z nor tips over.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    // Engine-style damping: the share of velocity lost per second grows with it (0: none).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its transform or movePosition, pushing dynamic bodies out of its way.
    bool isKinematic = false;
    // Drawn between its last two step poses, a step behind, so that it moves evenly at any frame
    // rate (PhysicsWorld::drawnPose); physics and the game always see the real pose.
    bool interpolation = false;
    // Sweeps the body between steps so that thin fast bodies do not pass through walls.
    bool continuousCollision = false;
    int constraints = RigidbodyConstraints::PlayPlane;

    ~Rigidbody() override;

    glm::vec3 velocity() const;
    // Components along frozen axes are dropped.
    void setVelocity(const glm::vec3& v);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A force applied at a world point also turns the body.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Takes the body to a pose at the next physics step: a teleport for a dynamic body, a
    // sweeping move (with the speed that implies) for a kinematic one.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    // The world centre of mass.
    glm::vec3 worldCenterOfMass() const;

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsBodyState* state_ = nullptr;
    // Kept while the body is out of the world.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
};

}  // namespace glintmoor
