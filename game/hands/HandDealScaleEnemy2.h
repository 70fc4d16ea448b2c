#pragma once

#include "game/hands/HandDealScale.h"

namespace glintmoor {

class ComponentRegistry;

// The armoured gunman's answer to the zoom-in beam: his defence; he cannot be shrunk.
class HandDealScaleEnemy2 : public HandDealScale {
public:
    static void registerType(ComponentRegistry& registry);
    bool checkScale() override;
};

}  // namespace glintmoor
