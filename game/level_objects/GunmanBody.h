#pragma once

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/hands/beams/Hovl_Laser2_Enemy.h"
#include "game/level_objects/DeathPose.h"
#include "game/level_objects/Gunman.h"

namespace glintmoor {

// The part both kinds of gunman share as components: the watch along the gun's line each frame,
// one shot at the man on sight, and dying. `Base` is what the kind is to the hands (the ordinary
// gunman is something the ice beam deals with; the armoured one is a plain component).
template <class Base>
class GunmanBody : public Base {
public:
    static constexpr float laserFadeDelay = 0.5f;

    Ref<GameObject> shootAnchor;
    Ref<GameObject> blood;
    Ref<Hovl_Laser2_Enemy> laser;
    Ref<Animator> animator;
    bool isDead = false;
    bool shooted = false;

    void awake() override { animator = this->gameObject().template getComponent<Animator>(); }

    void update() override {
        if (isDead || shooted) {
            return;
        }
        GameObject* man = Gunman::findMan(muzzle());
        if (man == nullptr) {
            return;
        }
        Gunman::face(this->transform(), *man);
        shoot(*man);
    }

    void shoot(GameObject& target) {
        if (animator) {
            animator->setTrigger("Shoot");
        }
        Gunman::fire(target, muzzle(), laser.get());
        this->attachTimer(laserFadeDelay, [this] {
            if (laser) {
                laser->DisablePrepare();
            }
        });
        shooted = true;
    }

    void die(bool showBlood) {
        const bool alive = !isDead;
        isDead = true;
        Gunman::die(this->gameObject(), animator.get(), blood.get(), showBlood);
        if (alive) {
            DeathPose::fall(*this);
        }
    }

protected:
    glm::vec3 muzzle() const {
        return shootAnchor ? shootAnchor->transform().position() : this->transform().position();
    }
};

}  // namespace glintmoor
