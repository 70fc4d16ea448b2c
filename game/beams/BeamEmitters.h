#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {

class GameObject;

// The particle emitters of a beam's effects (hit sparks, muzzle flash), switched on and off
// together.
class BeamEmitters {
public:
    // Every emitter of `root` and its active children; none without a root.
    static std::vector<Ref<ParticleSystem>> of(const GameObject* root);
    // Starts the ones that are not playing, leaving the playing ones as they are.
    static void playStopped(const std::vector<Ref<ParticleSystem>>& emitters);
    static void stopPlaying(const std::vector<Ref<ParticleSystem>>& emitters);
};

}  // namespace glintmoor
