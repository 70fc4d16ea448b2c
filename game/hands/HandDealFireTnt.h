#pragma once

#include "game/hands/HandDealFire.h"

namespace glintmoor {

class ComponentRegistry;

// Setting an explosive on fire blows it up.
class HandDealFireTnt : public HandDealFire {
public:
    static void registerType(ComponentRegistry& registry);
    void onFire() override;
};

}  // namespace glintmoor
