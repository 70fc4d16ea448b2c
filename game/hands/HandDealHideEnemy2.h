#pragma once

#include "game/hands/HandDealHide.h"

namespace glintmoor {

class ComponentRegistry;

// The armoured gunman's answer to the hide beam: his defence; he stays.
class HandDealHideEnemy2 : public HandDealHide {
public:
    static void registerType(ComponentRegistry& registry);
    void onHide() override;
};

}  // namespace glintmoor
