#pragma once

#include "game/hands/HandDealFire.h"

namespace glintmoor {

class ComponentRegistry;

// The armoured gunman's answer to the fire beam: his defence, no burning.
class HandDealFireEnemy2 : public HandDealFire {
public:
    static void registerType(ComponentRegistry& registry);
    void onFire() override;
};

}  // namespace glintmoor
