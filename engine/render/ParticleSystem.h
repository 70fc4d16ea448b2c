#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Color32.h"

namespace glintmoor {

// An emitter of particles, simulated in game time after the frame's updates. While playing it
// spawns rateOverTime particles a second (when emission is on) at random points within
// shapeRadius of its origin, moving along its forward axis at startSpeed, each living
// startLifetime seconds; a looping system plays until stopped, another for `duration` seconds.
// Its particles can also be set directly. Positions are in the object's own frame with the
// Local simulation space, so the particles move with it, or in the world with World.
// Draws through a ParticleSystemRenderer on the same object.
class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };

    struct Particle {
        static constexpr float kForever = std::numeric_limits<float>::infinity();

        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec3 startSize3D{1.0f};
        Color32 startColor;
        // A particle made by hand lives until it is cleared or replaced.
        float startLifetime = kForever;
        float remainingLifetime = kForever;
    };

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    glm::vec3 startSize3D{1.0f};
    Color startColor;
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;
    int maxParticles = 1000;
    float shapeRadius = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Starts playing from the beginning; a playing system goes on as it is.
    void play();
    // Ends emission at once; the live particles finish their lives.
    void stop();
    // Removes every live particle; playing or not stays as it was.
    void clear();
    // Spawns `count` particles now, as emission would.
    void emit(int count);

    // From play() until stop(), or for a system that is not looping until its duration is over
    // and its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }

    // Replaces every live particle.
    void setParticles(std::vector<Particle> particles) { particles_ = std::move(particles); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    glm::vec3 worldPosition(const Particle& particle) const;

    // One step of `delta` seconds: ages and moves the particles, then emits.
    void simulate(float delta);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;  // fraction of a particle owed from earlier steps
};

}  // namespace glintmoor
