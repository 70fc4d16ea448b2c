#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

class LineRenderer;
class ParticleSystem;

// A textured two-point line from the beam's object to the point its owner aims at, cut short by
// the first surface in between, with an effect where it ends.
class Hovl_Laser_new1 : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> HitEffect;
    float HitOffset = 0.0f;
    bool useLaserRotation = false;
    Ref<LineRenderer> Laser;
    float MainTextureLength = 1.0f;
    float NoiseTextureLength = 1.0f;
    // x, y tile "_MainTex"; z, w tile "_Noise".
    glm::vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<Ref<ParticleSystem>> Effects;
    std::vector<Ref<ParticleSystem>> Hit;

    void awake() override;

    void updateStatus(glm::vec3 EndPos);
    void DisablePrepare();
};

}  // namespace glintmoor
