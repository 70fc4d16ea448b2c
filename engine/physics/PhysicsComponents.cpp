/*
 * Gives each component that joins a state record owned by the world, and routes later calls by
 * whether that record exists. While `state_` is set, Bullet's body holds the velocities; while it
 * is null, the component's own fields hold them and forces are dropped. Joining and leaving only
 * edit the records and mark the structure as changed: nothing here inserts into or takes out of
 * Bullet's own world.
 */
#include "engine/physics/PhysicsWorldImpl.h"

// What bodies and colliders ask of the world: joining and leaving it, velocities and forces.

namespace glintmoor {

// ---- component plumbing ------------------------------------------------------------------

void PhysicsWorld::add(Rigidbody& body) {
    // While messages are being delivered the body is only queued. Its `state_` stays null, so
    // velocities set meanwhile land in the component's fields and are picked up when it joins.
    if (impl_->delivering) {
        impl_->deferredAdds.emplace_back(&body);
        return;
    }
    assert(body.state_ == nullptr && "the body is in the world already");
    auto state = std::make_unique<PhysicsBodyState>();
    state->component = &body;
    // The floor keeps the mass above zero, because Bullet treats a body of zero mass as static.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(body.mass, 1e-7f), nullptr,
                                                  &impl_->emptyShape, btVector3(0.1f, 0.1f, 0.1f));
    state->body = std::make_unique<btRigidBody>(info);
    state->body->setUserPointer(state.get());
    state->body->setUserIndex(kBodyObject);
    btVector3 linear = linearFactorFor(body.constraints);
    // Carries in the velocities the component kept while outside, with frozen axes zeroed, since
    // the constraints may have changed since they were stored.
    state->body->setLinearVelocity(toBt(body.velocity_) * linear);
    state->body->setAngularVelocity(toBt(body.angularVelocity_) *
                                    angularFactorFor(body.constraints));
    state->watch.watch(body.transform());
    body.state_ = state.get();
    impl_->bodies.push_back(std::move(state));
    impl_->structureDirty = true;
    impl_->changeEverywhere();
    // The colliders at and below it look for their body again. Walking up from each collider in
    // the world is much cheaper than searching the subtree with a cast at every component.
    const Transform* root = &body.transform();
    for (auto& cs : impl_->colliders) {
        if (cs->dead || cs->component == nullptr || cs->component->isDestroying() ||
            !cs->component->gameObject().activeInHierarchy()) {
            continue;
        }
        for (const Transform* t = &cs->component->transform(); t != nullptr; t = t->parent()) {
            if (t == root) {
                // Only asks for a new lookup. A collider with a nearer body of its own is marked
                // too, which costs a lookup but decides nothing.
                cs->resolve = true;
                break;
            }
        }
    }
}

void PhysicsWorld::remove(Rigidbody& body) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr) {
        return;
    }
    // Saved before the link is cut, so a body that leaves at 5 units a second and is added again
    // starts from 5.
    body.velocity_ = toGlm(state->body->getLinearVelocity());
    body.angularVelocity_ = toGlm(state->body->getAngularVelocity());
    state->component = nullptr;
    // The record stays in the list with its component pointer cleared, so loops over the list must
    // test for that before they use the component.
    state->dead = true;
    state->watch.unwatch();
    body.state_ = nullptr;
    impl_->structureDirty = true;
    impl_->changeEverywhere();
}

void PhysicsWorld::add(Collider& collider) {
    if (impl_->delivering) {
        impl_->deferredAdds.emplace_back(&collider);
        return;
    }
    assert(collider.state_ == nullptr && "the collider is in the world already");
    auto state = std::make_unique<PhysicsColliderState>();
    state->component = &collider;
    state->trigger = collider.isTrigger;
    state->watch.watch(collider.transform());
    collider.state_ = state.get();
    impl_->colliders.push_back(std::move(state));
    impl_->structureDirty = true;
    impl_->changeEverywhere();
}

// A second call finds `state_` null and does nothing, so disabling a collider and then destroying
// it is fine.
void PhysicsWorld::remove(Collider& collider) {
    PhysicsColliderState* state = collider.state_;
    if (state == nullptr) {
        return;
    }
    state->component = nullptr;
    state->dead = true;
    state->watch.unwatch();
    collider.state_ = nullptr;
    impl_->structureDirty = true;
    impl_->changeEverywhere();
}

glm::vec3 PhysicsWorld::velocity(const Rigidbody& body) const {
    return body.state_ != nullptr ? toGlm(body.state_->body->getLinearVelocity()) : body.velocity_;
}

void PhysicsWorld::setVelocity(Rigidbody& body, const glm::vec3& v) {
    // Setting a velocity bypasses Bullet's axis factors, so frozen axes are dropped here.
    btVector3 masked = toBt(v) * linearFactorFor(body.constraints);
    if (body.state_ == nullptr) {
        body.velocity_ = toGlm(masked);
        return;
    }
    body.state_->body->setLinearVelocity(masked);
    // Bullet does not move a sleeping body whatever its velocity, so a dynamic one is woken here.
    if (!body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

glm::vec3 PhysicsWorld::angularVelocity(const Rigidbody& body) const {
    return body.state_ != nullptr ? toGlm(body.state_->body->getAngularVelocity())
                                  : body.angularVelocity_;
}

void PhysicsWorld::setAngularVelocity(Rigidbody& body, const glm::vec3& w) {
    btVector3 masked = toBt(w) * angularFactorFor(body.constraints);
    if (body.state_ == nullptr) {
        body.angularVelocity_ = toGlm(masked);
        return;
    }
    body.state_->body->setAngularVelocity(masked);
    if (!body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

void PhysicsWorld::addForce(Rigidbody& body, const glm::vec3& force, const glm::vec3* position,
                            ForceMode mode) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr || state->kinematic() || body.isKinematic) {
        return;
    }
    btRigidBody& rb = *state->body;
    float inverseMass = rb.getInvMass();
    // Taken from Bullet's body, not from the component's field, so that it cancels the inverse
    // mass Bullet applies: with inverse mass 0.5, a velocity change of 3 becomes an impulse of 6,
    // and 6 * 0.5 gives 3 again.
    float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
    btVector3 f = toBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        f *= mass;
    }
    bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    if (position != nullptr) {
        // `position` is a world point, while Bullet wants the offset from the centre of mass,
        // still in world axes.
        btVector3 arm = toBt(*position) - rb.getCenterOfMassPosition();
        if (impulse) {
            rb.applyImpulse(f, arm);
        } else {
            rb.applyForce(f, arm);
        }
    } else if (impulse) {
        rb.applyCentralImpulse(f);
    } else {
        rb.applyCentralForce(f);
    }
    rb.activate(true);
}

void PhysicsWorld::addTorque(Rigidbody& body, const glm::vec3& torque, ForceMode mode) {
    PhysicsBodyState* state = body.state_;
    if (state == nullptr || state->kinematic() || body.isKinematic) {
        return;
    }
    btRigidBody& rb = *state->body;
    btVector3 t = toBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Per unit of the body's inertia about each axis.
        btVector3 inverse = rb.getInvInertiaDiagLocal();
        // A vector times a matrix multiplies by the transpose, which for a rotation is the
        // inverse: this takes the torque from world to body axes, where the inertia is diagonal.
        btVector3 local = t * rb.getWorldTransform().getBasis();
        for (int i = 0; i < 3; ++i) {
            // An axis with zero inverse inertia cannot be turned, so it gets no torque instead of
            // a division by zero. With inverse inertia 0.5, a request for 3 becomes 6.
            local[i] = inverse[i] > 0.0f ? local[i] / inverse[i] : 0.0f;
        }
        t = rb.getWorldTransform().getBasis() * local;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
        rb.applyTorqueImpulse(t);
    } else {
        rb.applyTorque(t);
    }
    rb.activate(true);
}

// Only records the target: the body does not move during this call, and a second call replaces a
// target still waiting. Outside the world the request is dropped.
void PhysicsWorld::movePosition(Rigidbody& body, const glm::vec3& position) {
    if (body.state_ != nullptr) {
        body.state_->movePosition = position;
    }
}

void PhysicsWorld::moveRotation(Rigidbody& body, const glm::quat& rotation) {
    if (body.state_ != nullptr) {
        body.state_->moveRotation = glm::normalize(rotation);
    }
}

glm::vec3 PhysicsWorld::worldCenterOfMass(const Rigidbody& body) const {
    if (body.state_ == nullptr || !body.state_->inWorld) {
        return body.transform().position();
    }
    return toGlm(body.state_->body->getCenterOfMassPosition());
}

void PhysicsWorld::sleep(Rigidbody& body) {
    if (body.state_ == nullptr || body.state_->kinematic()) {
        return;
    }
    btRigidBody& rb = *body.state_->body;
    rb.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    rb.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Forced, because the plain setter leaves a body alone when its deactivation is disabled. The
    // velocities are cleared first so that it does not resume its old motion on waking.
    rb.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::wakeUp(Rigidbody& body) {
    if (body.state_ != nullptr && !body.state_->kinematic()) {
        body.state_->body->activate(true);
    }
}

// A body outside the world counts as awake.
bool PhysicsWorld::isSleeping(const Rigidbody& body) const {
    return body.state_ != nullptr && body.state_->inWorld && !body.state_->body->isActive();
}

Bounds PhysicsWorld::bounds(const Collider& collider) {
    // Comes before the state is read, so that pending transform and shape changes show in the box.
    impl_->sync();
    const PhysicsColliderState* cs = collider.state_;
    if (cs == nullptr || cs->dead || cs->shape == nullptr) {
        return {collider.transform().position(), glm::vec3(0.0f)};
    }
    btTransform pose;
    if (!impl_->shapePose(*cs, pose)) {
        return {collider.transform().position(), glm::vec3(0.0f)};
    }
    btVector3 lo;
    btVector3 hi;
    cs->shape->getAabb(pose, lo, hi);
    // Corners to centre and half size: lo (1, 0, 0) and hi (3, 2, 4) give centre (2, 1, 2) and
    // extents (1, 1, 2).
    return {toGlm((lo + hi) * 0.5f), toGlm((hi - lo) * 0.5f)};
}

}  // namespace glintmoor
