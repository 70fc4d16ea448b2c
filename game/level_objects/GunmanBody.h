#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"
#include "game/beams/Hovl_Laser2_Enemy.h"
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
    // The faint line of his watch, drawn while he still watches: the level turns on it.
    Ref<LineRenderer> sight;
    bool isDead = false;
    bool shooted = false;

    void awake() override { animator = this->gameObject().template getComponent<Animator>(); }

    void update() override {
        if (isDead || shooted) {
            hideSight();
            return;
        }
        const glm::vec3 from = muzzle();
        GameObject* man = Gunman::findMan(from, watch_);
        if (sight) {
            glm::vec3 behind;
            glm::vec3 ahead;
            Gunman::sightEnds(from, watch_, behind, ahead);
            const std::vector<glm::vec3>& drawn = sight->positions;
            if (drawn.size() != 2 || drawn[0] != behind || drawn[1] != ahead) {
                sight->setPositions({behind, ahead});
            }
        }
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
        hideSight();
    }

    void die(bool showBlood) {
        const bool alive = !isDead;
        isDead = true;
        Gunman::die(this->gameObject(), animator.get(), blood.get(), showBlood);
        if (alive) {
            DeathPose::fall(*this, blood.get());
        }
        hideSight();
    }

    // Death in water: no blood, he slips in to `intoX` and sinks.
    void drown(float intoX) {
        const bool alive = !isDead;
        isDead = true;
        Gunman::die(this->gameObject(), animator.get(), blood.get(), false);
        if (alive) {
            DeathPose::sink(*this, intoX);
        }
        hideSight();
    }

protected:
    void hideSight() {
        if (sight && sight->positionCount() > 0) {
            sight->setPositions({});
        }
    }

    Gunman::Watch watch_;

    glm::vec3 muzzle() const {
        return shootAnchor ? shootAnchor->transform().position() : this->transform().position();
    }
};

}  // namespace glintmoor
