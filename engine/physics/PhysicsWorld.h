#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"

namespace glintmoor {

class Collider;
class Rigidbody;
class Transform;

// The engine's rigid-body simulation (Bullet), created on first use. Each physics step it pushes
// game-side changes (new, removed and moved bodies and colliders, changed fields) into Bullet
// (a move is noticed through the transforms written since the last step, not by polling all),
// steps 0.02 s, writes the moved bodies back into their transforms and then calls the contact and
// trigger hooks of what began, went on or stopped touching. Bullet is left alone while those hooks
// run: what they remove is at once out of queries and leaves Bullet afterwards, what they add
// joins once they have all run.
class PhysicsWorld : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::PhysicsStep, 10, "Physics"};
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world (created if needed).
    static PhysicsWorld& current();

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    // Colliders on the two layers neither touch nor report contacts (all pairs collide at first).
    void ignoreLayerCollision(int layerA, int layerB, bool ignore);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;

    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit);

    // One step of `delta` seconds; the engine calls it from its physics-step hook.
    void step(float delta);
    // Brings Bullet up to date with the game side; queries do it themselves.
    void syncTransforms();

    // Queries. Directions need not be unit length; distances are cut to kMaxQueryDistance.
    static constexpr float kMaxQueryDistance = 1000.0f;
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 int layerMask, RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance, int layerMask);
    std::vector<RaycastHit> sphereCastAll(const glm::vec3& origin, float radius,
                                          const glm::vec3& direction, float maxDistance,
                                          int layerMask);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, int layerMask);

    // Brings Bullet up to date and counts what a query could see differently since it last asked:
    // the same revision means that every ray, sweep and overlap meets what it met then, so a
    // watcher whose own place did not change may keep its last answer. Anything joining or
    // leaving, switching its trigger or layer, changing shape or moving counts, on the game side
    // or in a step.
    std::uint64_t queryRevision();
    // Whether, since `revision`, anything a query could meet changed inside the box lo..hi
    // (inclusive): something moved through it, or anything else changed anywhere. As of the last
    // sync: ask queryRevision first.
    bool queriesChangedSince(std::uint64_t revision, const glm::vec3& lo,
                             const glm::vec3& hi) const;
    // Where a body that asks for interpolation is drawn: between its poses before and after the
    // last step, `fraction` of the way (the share of a step that game time has gone past that
    // step, Engine::fixedStepFraction), so bodies stepped at 50 Hz move smoothly in frames of any
    // rate, a step behind. False, to be drawn where it is, when it does not ask, sat out the
    // last step or has been moved since.
    bool drawnPose(const Rigidbody& body, float fraction, glm::vec3& position,
                   glm::quat& rotation) const;
    // Every body drawn away from its pose (see drawnPose) with the pose it is drawn at.
    struct DrawnBody {
        const Transform* transform;
        glm::vec3 position;
        glm::quat rotation;
    };
    void drawnBodies(float fraction, std::vector<DrawnBody>& out) const;

    // Bodies and fixed or trigger objects in Bullet after the last sync.
    std::size_t collisionObjectCount() const;
    // Bodies and colliders whose transform chains the last sync compared: only those with a
    // transform written on their chain since they were last looked at (new ones count too).
    std::size_t transformChainsChecked() const;

    // Plumbing for Rigidbody and Collider.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    glm::vec3 velocity(const Rigidbody& body) const;
    void setVelocity(Rigidbody& body, const glm::vec3& v);
    glm::vec3 angularVelocity(const Rigidbody& body) const;
    void setAngularVelocity(Rigidbody& body, const glm::vec3& w);
    void addForce(Rigidbody& body, const glm::vec3& force, const glm::vec3* position,
                  ForceMode mode);
    void addTorque(Rigidbody& body, const glm::vec3& torque, ForceMode mode);
    void movePosition(Rigidbody& body, const glm::vec3& position);
    void moveRotation(Rigidbody& body, const glm::quat& rotation);
    glm::vec3 worldCenterOfMass(const Rigidbody& body) const;
    void sleep(Rigidbody& body);
    void wakeUp(Rigidbody& body);
    bool isSleeping(const Rigidbody& body) const;
    Bounds bounds(const Collider& collider);

    // Named here so the Bullet callbacks in the source file can reach the world's state.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::size_t hookId_ = 0;
    bool queriesHitTriggers_ = true;
};

}  // namespace glintmoor
