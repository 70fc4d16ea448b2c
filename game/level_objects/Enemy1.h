#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/hands/HandDealIce.h"

namespace glintmoor {

class Animator;
class Hovl_Laser2_Enemy;

// An ordinary gunman: watches left and right along his gun's line and shoots the man on sight;
// the ice beam freezes him.
class Enemy1 : public HandDealIce {
public:
    static constexpr float laserFadeDelay = 0.5f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> shootAnchor;
    Ref<GameObject> ice;
    Ref<GameObject> blood;
    Ref<Hovl_Laser2_Enemy> laser;
    Ref<Animator> animator;
    bool isDead = false;
    bool shooted = false;

    void awake() override;
    void update() override;

    void toIce() override;
    void shoot(GameObject& target);
    void die(bool showBlood);

private:
    glm::vec3 muzzle() const;
};

}  // namespace glintmoor
