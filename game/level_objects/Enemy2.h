#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

class Animator;
class Hovl_Laser2_Enemy;

// An armoured gunman: every hand power only triggers his defence; only hazards kill him.
class Enemy2 : public Component {
public:
    static constexpr float laserFadeDelay = 0.5f;
    static constexpr float defenseDuration = 1.0f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> shootAnchor;
    Ref<GameObject> blood;
    Ref<Hovl_Laser2_Enemy> laser;
    Ref<GameObject> defenseEffect;
    Ref<Animator> animator;
    bool isDead = false;
    bool shooted = false;
    bool canShowNoActionEffect = true;

    void awake() override;
    void update() override;

    void shoot(GameObject& target);
    void die(bool showBlood);
    void onNoAction();

private:
    glm::vec3 muzzle() const;
};

}  // namespace glintmoor
