#pragma once

#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

class ComponentRegistry;

// The armoured gunman's answer to the ice beam: his defence, no freezing.
class HandDealIceEnemy2 : public HandDealIce {
public:
    static void registerType(ComponentRegistry& registry);
    void toIce() override;
};

}  // namespace glintmoor
