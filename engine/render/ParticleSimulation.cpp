/*
 * Holds the list that particle systems join in awake and leave in onDestroy; the constructor's
 * hook walks it with the frame's delta.
 */
#include "engine/render/ParticleSimulation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {

ParticleSimulation::ParticleSimulation() {
    hook_ = Engine::current().addHook(hookPlace, [this](float delta) { step(delta); });
}

ParticleSimulation::~ParticleSimulation() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(hook_);
    }
}

void ParticleSimulation::add(ParticleSystem& system) {
    // A second entry would simulate the system twice a frame, ageing its particles at double
    // speed.
    for (const auto& s : systems_) {
        if (s.get() == &system) {
            return;
        }
    }
    systems_.emplace_back(&system);
}

void ParticleSimulation::remove(ParticleSystem& system) {
    std::erase_if(systems_, [&](const Ref<ParticleSystem>& s) {
        // Null refs are swept out here too, since step only skips them.
        return s.get() == &system || s.get() == nullptr;
    });
}

void ParticleSimulation::step(float delta) {
    // simulate must not add or remove systems: that would invalidate this loop's iterators.
    for (const auto& ref : systems_) {
        ParticleSystem* system = ref.get();
        if (system != nullptr && !system->isDestroying() && system->isActiveAndEnabled()) {
            system->simulate(delta);
        }
    }
}

}  // namespace glintmoor
