#pragma once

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
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> shootAnchor;
    Ref<GameObject> blood;
    Ref<Hovl_Laser2_Enemy> laser;
    Ref<GameObject> defenseEffect;
    Ref<Animator> animator;
    bool isDead = false;
    bool shooted = false;
    bool canShowNoActionEffect = true;

    void shoot(GameObject& target);
    void die(bool showBlood);
    void onNoAction();
};

}  // namespace glintmoor
