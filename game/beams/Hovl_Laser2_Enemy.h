#pragma once

#include "game/beams/ParticleBeam.h"

namespace glintmoor {

class ComponentRegistry;

// A gunman's shot: a particle beam along the beam's own forward axis, as far as MaxLength or the
// first surface in front of it. It never turns itself; its owner aims it.
class Hovl_Laser2_Enemy : public ParticleBeam {
public:
    static void registerType(ComponentRegistry& registry);

    // Set by the owner before the beam is shown: the distance to its target.
    float MaxLength = 0.0f;

    void update() override;
};

}  // namespace glintmoor
