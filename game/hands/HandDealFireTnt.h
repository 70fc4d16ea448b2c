#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandDealFire.h"

namespace glintmoor {

// Setting an explosive on fire blows it up.
class HandDealFireTnt : public HandDealFire {
public:
    static void registerType(ComponentRegistry& registry);
    void onFire() override;
};

}  // namespace glintmoor
