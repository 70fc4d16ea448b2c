#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace glintmoor {

class Material;

// A beam drawn as a row of stretched particles from the beam's object to the finger's point on
// the play plane (or to a point given once), cut short by the first surface in between. Stopping
// it leaves it where it is in the world, dissolving.
class Hovl_Laser2_new : public Component {
public:
    static constexpr float dissolveSpeed = 5.0f;
    static constexpr const char* updateRoutine = "updateStatus1";

    static void registerType(ComponentRegistry& registry);

    // Half the length of one particle, and the shader's "_Scale".
    float laserScale = 1.0f;
    Color laserColor;
    Ref<GameObject> HitEffect;
    Ref<GameObject> FlashEffect;
    float HitOffset = 0.0f;
    // False leaves the beam still until updateStatus1 aims it.
    bool autoEnd = true;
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
    void update() override;

    // Aims the beam at EndPos once, two frames from now.
    void updateStatus(glm::vec3 EndPos);
    Routine updateStatus1(glm::vec3 EndPos);
    void DisablePrepare();
    void AddParticles();

private:
    void beamStep(const glm::vec3& target);
    void dissolveStep();
};

}  // namespace glintmoor
