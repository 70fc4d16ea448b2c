#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {

class Material;

// What the two particle beams share: a row of stretched particles along the beam's forward
// axis, the beam shader's parameters on the beam's own material copy, the hit and flash
// emitters, and the stop that leaves the beam dissolving where it is in the world.
class ParticleBeam : public Component {
public:
    static constexpr float dissolveSpeed = 5.0f;

    // Half the length of one particle, and the shader's "_Scale".
    float laserScale = 1.0f;
    Color laserColor;
    Ref<GameObject> HitEffect;
    Ref<GameObject> FlashEffect;
    float HitOffset = 0.0f;
    bool UpdateSaver = false;
    Ref<ParticleSystem> laserPS;
    std::vector<Ref<ParticleSystem>> Flash;
    std::vector<Ref<ParticleSystem>> Hit;
    // This beam's own copy, so its parameters move no other beam.
    std::shared_ptr<Material> laserMat;
    int particleCount = 0;
    std::vector<ParticleSystem::Particle> particles;
    std::vector<glm::vec3> particlesPositions;
    float dissovleTimer = 0.0f;
    bool startDissovle = false;

    void start() override;

    void DisablePrepare();
    void AddParticles();

protected:
    template <class Builder>
    static Builder& addFields(Builder& builder) {
        return builder.field("laserScale", &ParticleBeam::laserScale)
            .field("laserColor", &ParticleBeam::laserColor)
            .field("HitEffect", &ParticleBeam::HitEffect)
            .field("FlashEffect", &ParticleBeam::FlashEffect)
            .field("HitOffset", &ParticleBeam::HitOffset);
    }

    void setStartPoint(const glm::vec3& start);
    // Rebuilds the row for a beam of `distance` ending at `end`.
    void layOut(float distance, const glm::vec3& end);
    // Puts the hit effect `HitOffset` off the surface that was hit and starts its emitters.
    void placeHitEffect(const glm::vec3& point, const glm::vec3& normal);
    void dissolveStep();
};

}  // namespace glintmoor
