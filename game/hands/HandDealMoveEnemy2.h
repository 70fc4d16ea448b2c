#pragma once

#include "game/hands/HandDealMove.h"

namespace glintmoor {

class ComponentRegistry;

// The armoured gunman's answer to the move hand: his defence; he cannot be dragged.
class HandDealMoveEnemy2 : public HandDealMove {
public:
    static void registerType(ComponentRegistry& registry);
    bool checkMove() override;
};

}  // namespace glintmoor
