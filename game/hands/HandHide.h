#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandParticleRay.h"

namespace glintmoor {

// The hide hand: whatever its ray meets first vanishes if it can.
class HandHide : public HandParticleRay {
public:
    static void registerType(ComponentRegistry& registry);

protected:
    void applyPower(GameObject& target) override;
};

}  // namespace glintmoor
