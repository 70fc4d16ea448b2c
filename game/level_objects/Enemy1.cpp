#include "game/level_objects/Enemy1.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/beams/Hovl_Laser2_Enemy.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Gunman.h"

namespace glintmoor {

void Enemy1::registerType(ComponentRegistry& registry) {
    registry.add<Enemy1, HandDealIce>("Enemy1")
        .field("shootAnchor", &Enemy1::shootAnchor)
        .field("ice", &Enemy1::ice)
        .field("blood", &Enemy1::blood)
        .field("laser", &Enemy1::laser);
}

void Enemy1::awake() {
    animator = gameObject().getComponent<Animator>();
}

void Enemy1::update() {
    if (isDead || shooted) {
        return;
    }
    GameObject* man = Gunman::findMan(muzzle());
    if (man == nullptr) {
        return;
    }
    Gunman::face(transform(), *man);
    shoot(*man);
}

glm::vec3 Enemy1::muzzle() const {
    return shootAnchor ? shootAnchor->transform().position() : transform().position();
}

void Enemy1::shoot(GameObject& target) {
    if (animator) {
        animator->setTrigger("Shoot");
    }
    Gunman::fire(target, muzzle(), laser.get());
    attachTimer(laserFadeDelay, [this] {
        if (laser) {
            laser->DisablePrepare();
        }
    });
    shooted = true;
}

void Enemy1::toIce() {
    isDead = true;
    if (ice) {
        ice->setActive(true);
    }
    if (animator) {
        animator->setTrigger("Ice");
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        Object::destroy(collider);
    }
    if (Rigidbody* body = gameObject().getComponent<Rigidbody>()) {
        Object::destroy(body);
    }
}

void Enemy1::die(bool showBlood) {
    const bool alive = !isDead;
    isDead = true;
    Gunman::die(gameObject(), animator.get(), blood.get(), showBlood);
    if (alive) {
        DeathPose::fall(*this);
    }
}

}  // namespace glintmoor
