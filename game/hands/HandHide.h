#pragma once

#include "game/hands/HandParticleRay.h"

namespace glintmoor {

class ComponentRegistry;

// The hide hand: whatever its ray meets first vanishes if it can.
class HandHide : public HandParticleRay {
public:
    static void registerType(ComponentRegistry& registry);

protected:
    void applyPower(GameObject& target) override;
};

}  // namespace glintmoor
