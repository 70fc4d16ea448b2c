#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level_objects/GunmanBody.h"
#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

class ComponentRegistry;

// An ordinary gunman: watches left and right along his gun's line and shoots the man on sight;
// the ice beam freezes him.
class Enemy1 : public GunmanBody<HandDealIce> {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> ice;

    void toIce() override;
};

}  // namespace glintmoor
