/*
 * Forwards a body's motion, force and sleep calls to the current PhysicsWorld, passing the
 * component itself to say which body is meant. Enabling adds the body to that world and disabling
 * removes it. The two velocity getters read the world only while state_ is set and otherwise
 * return the values kept in the component; the other calls go to the world without that check.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace glintmoor {

Rigidbody::~Rigidbody() {
    // An engine must exist before Engine::current() is asked for anything, and the world is looked
    // up rather than assumed, so a body destroyed after either is gone skips the removal.
    if (state_ != nullptr && Engine::currentOrNull() != nullptr) {
        if (auto* world = Engine::current().findService<PhysicsWorld>()) {
            world->remove(*this);
        }
    }
}

void Rigidbody::onEnable() {
    PhysicsWorld::current().add(*this);
}

void Rigidbody::onDisable() {
    PhysicsWorld::current().remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return state_ != nullptr ? PhysicsWorld::current().velocity(*this) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    PhysicsWorld::current().setVelocity(*this, v);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_ != nullptr ? PhysicsWorld::current().angularVelocity(*this) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    PhysicsWorld::current().setAngularVelocity(*this, w);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    // The null position means no point of application; addForceAtPosition passes a pointer to the
    // same world function instead.
    PhysicsWorld::current().addForce(*this, force, nullptr, mode);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    PhysicsWorld::current().addForce(*this, force, &position, mode);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    PhysicsWorld::current().addTorque(*this, torque, mode);
}

void Rigidbody::movePosition(const glm::vec3& position) {
    PhysicsWorld::current().movePosition(*this, position);
}

void Rigidbody::moveRotation(const glm::quat& rotation) {
    PhysicsWorld::current().moveRotation(*this, rotation);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    return PhysicsWorld::current().worldCenterOfMass(*this);
}

void Rigidbody::sleep() {
    PhysicsWorld::current().sleep(*this);
}

void Rigidbody::wakeUp() {
    PhysicsWorld::current().wakeUp(*this);
}

bool Rigidbody::isSleeping() const {
    return PhysicsWorld::current().isSleeping(*this);
}

}  // namespace glintmoor
