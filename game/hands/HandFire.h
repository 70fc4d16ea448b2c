#pragma once

#include "game/hands/HandParticleRay.h"

namespace glintmoor {

class ComponentRegistry;

// The fire hand: whatever its ray meets first is set on fire if it can burn.
class HandFire : public HandParticleRay {
public:
    static void registerType(ComponentRegistry& registry);

protected:
    void applyPower(GameObject& target) override;
};

}  // namespace glintmoor
