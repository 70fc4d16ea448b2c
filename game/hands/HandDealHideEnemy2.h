#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandDealHide.h"

namespace glintmoor {

// The armoured gunman's answer to the hide beam: his defence; he stays.
class HandDealHideEnemy2 : public HandDealHide {
public:
    static void registerType(ComponentRegistry& registry);
    void onHide() override;
};

}  // namespace glintmoor
