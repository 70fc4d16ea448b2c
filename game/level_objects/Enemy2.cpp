#include "game/level_objects/Enemy2.h"

#include "engine/anim/Animator.h"
#include "game/hands/beams/Hovl_Laser2_Enemy.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Gunman.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void Enemy2::registerType(ComponentRegistry& registry) {
    registry.add<Enemy2>("Enemy2")
        .field("shootAnchor", &Enemy2::shootAnchor)
        .field("blood", &Enemy2::blood)
        .field("laser", &Enemy2::laser)
        .field("defenseEffect", &Enemy2::defenseEffect);
}

void Enemy2::awake() {
    animator = gameObject().getComponent<Animator>();
}

void Enemy2::update() {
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

glm::vec3 Enemy2::muzzle() const {
    return shootAnchor ? shootAnchor->transform().position() : transform().position();
}

void Enemy2::shoot(GameObject& target) {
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

void Enemy2::die(bool showBlood) {
    const bool alive = !isDead;
    isDead = true;
    Gunman::die(gameObject(), animator.get(), blood.get(), showBlood);
    if (alive) {
        DeathPose::fall(*this);
    }
}

void Enemy2::onNoAction() {
    if (!canShowNoActionEffect) {
        return;
    }
    if (defenseEffect) {
        defenseEffect->setActive(true);
    }
    SoundManager::Instance().playSound(SoundManager::Sound::enemy2Defense);
    if (animator) {
        animator->setTrigger("defense");
    }
    canShowNoActionEffect = false;
    attachTimer(defenseDuration, [this] {
        if (animator) {
            animator->setTrigger("Idle");
        }
        if (defenseEffect) {
            defenseEffect->setActive(false);
        }
        canShowNoActionEffect = true;
    });
}

}  // namespace glintmoor
