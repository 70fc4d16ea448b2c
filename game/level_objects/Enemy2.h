#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level_objects/GunmanBody.h"

namespace glintmoor {

class ComponentRegistry;

// An armoured gunman: every hand power only triggers his defence; only hazards kill him.
class Enemy2 : public GunmanBody<Component> {
public:
    static constexpr float defenseDuration = 1.0f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> defenseEffect;
    bool canShowNoActionEffect = true;

    void onNoAction();
};

}  // namespace glintmoor
