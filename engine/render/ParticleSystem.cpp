#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSimulation.h"

namespace glintmoor {
namespace {

constexpr float kParticleTimeEpsilon = 1e-4f;

glm::vec3 randomPointInSphere(float radius) {
    if (radius <= 0.0f) {
        return glm::vec3(0.0f);
    }
    // Rejection keeps the points uniform; a handful of draws on average.
    for (;;) {
        glm::vec3 p(Random::range(-1.0f, 1.0f), Random::range(-1.0f, 1.0f),
                    Random::range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) {
            return p * radius;
        }
    }
}

}  // namespace

void ParticleSystem::awake() {
    Engine::current().service<ParticleSimulation>().add(*this);
}

void ParticleSystem::onEnable() {
    if (playOnAwake) {
        play();
    }
}

// A system switched off loses its particles, and starts afresh when switched on again.
void ParticleSystem::onDisable() {
    stop();
    clear();
}

void ParticleSystem::onDestroy() {
    if (auto* simulation = Engine::current().findService<ParticleSimulation>()) {
        simulation->remove(*this);
    }
}

void ParticleSystem::play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = randomPointInSphere(shapeRadius);
        p.velocity = glm::vec3(0.0f, 0.0f, startSpeed);
        if (simulationSpace == SimulationSpace::World) {
            p.position = transform().transformPoint(p.position);
            p.velocity = transform().transformDirection(p.velocity);
        }
        p.startSize3D = startSize3D;
        p.startColor = Color32::fromColor(startColor);
        p.startLifetime = startLifetime;
        p.remainingLifetime = startLifetime;
        particles_.push_back(p);
    }
}

glm::vec3 ParticleSystem::worldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::World
               ? particle.position
               : transform().transformPoint(particle.position);
}

void ParticleSystem::simulate(float delta) {
    if (delta <= 0.0f) {
        return;
    }
    for (Particle& p : particles_) {
        p.remainingLifetime -= delta;
        p.position += p.velocity * delta;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (!playing_) {
        return;
    }
    const float before = playTime_;
    playTime_ += delta;
    float emitTime = delta;
    bool ending = false;
    // Frame lengths such as 1/60 s do not add up exactly in float: without the tolerance a 1 s
    // system would emit on into its 61st frame, and a carry of 0.9999 would wait a frame.
    if (emitting_ && !looping && playTime_ >= duration - kParticleTimeEpsilon) {
        emitTime = std::max(0.0f, duration - before);  // up to the end, not past it
        ending = true;
    }
    if (emitting_ && emissionEnabled && rateOverTime > 0.0f) {
        emitCarry_ += rateOverTime * emitTime;
        int count = static_cast<int>(std::floor(emitCarry_ + kParticleTimeEpsilon));
        emitCarry_ -= static_cast<float>(count);
        emit(count);
    }
    if (ending) {
        emitting_ = false;
    }
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

}  // namespace glintmoor
