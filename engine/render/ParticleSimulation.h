#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ParticleSystem;

// Steps every awake particle system of the engine once a frame, after the frame's updates, so
// the particles an update sets are the ones drawn that frame. Systems on inactive objects or
// disabled are skipped.
class ParticleSimulation : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace hookPlace{Engine::Hook::Update, 50, "Particles"};
    ParticleSimulation();
    ~ParticleSimulation() override;

    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void step(float delta);

private:
    std::vector<Ref<ParticleSystem>> systems_;
    std::size_t hook_ = 0;
};

}  // namespace glintmoor
