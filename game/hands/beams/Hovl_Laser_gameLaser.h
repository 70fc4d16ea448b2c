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

// A line of fixed length along the beam's own forward axis, through everything, that switches
// itself off shortly after it appears: set dressing placed in levels.
class Hovl_Laser_gameLaser : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> HitEffect;
    // Kept so the template reads like the other line beam; this beam never offsets or turns it.
    float HitOffset = 0.0f;
    bool useLaserRotation = false;
    float MaxLength = 0.0f;
    Ref<LineRenderer> Laser;
    float MainTextureLength = 1.0f;
    float NoiseTextureLength = 1.0f;
    float autoDestoryTime = 0.2f;
    glm::vec4 Length{1.0f, 1.0f, 1.0f, 1.0f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<Ref<ParticleSystem>> Effects;
    std::vector<Ref<ParticleSystem>> Hit;

    void start() override;
    void update() override;

    void DisablePrepare();
};

}  // namespace glintmoor
