#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {

class Material;

// A gunman's shot: a row of stretched particles along the beam's own forward axis, as far as
// MaxLength or the first surface in front of it. It never turns itself; its owner aims it.
class Hovl_Laser2_Enemy : public Component {
public:
    static constexpr float dissolveSpeed = 5.0f;

    static void registerType(ComponentRegistry& registry);

    float laserScale = 1.0f;
    Color laserColor;
    Ref<GameObject> HitEffect;
    Ref<GameObject> FlashEffect;
    float HitOffset = 0.0f;
    // Set by the owner before the beam is shown: the distance to its target.
    float MaxLength = 0.0f;
    bool UpdateSaver = false;
    Ref<ParticleSystem> laserPS;
    std::vector<Ref<ParticleSystem>> Flash;
    std::vector<Ref<ParticleSystem>> Hit;
    std::shared_ptr<Material> laserMat;
    int particleCount = 0;
    std::vector<ParticleSystem::Particle> particles;
    std::vector<glm::vec3> particlesPositions;
    float dissovleTimer = 0.0f;
    bool startDissovle = false;

    void start() override;
    void update() override;

    void DisablePrepare();
    void AddParticles();

private:
    void layOut(float distance, const glm::vec3& end);
};

}  // namespace glintmoor
