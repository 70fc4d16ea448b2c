#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandDealScale.h"

namespace glintmoor {

// The armoured gunman's answer to the zoom-in beam: his defence; he cannot be shrunk.
class HandDealScaleEnemy2 : public HandDealScale {
public:
    static void registerType(ComponentRegistry& registry);
    bool checkScale() override;
};

}  // namespace glintmoor
