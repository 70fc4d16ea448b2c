#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class LineRenderer;
class ParticleSystem;

// What the two textured line beams share: the line and its emitters, the texture tiling that
// follows the line's length, showing the line once, and switching it off for good.
class LineBeam : public Component {
public:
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

    void DisablePrepare();

protected:
    // The line on this object, the emitters under it and under the hit effect.
    void findParts();
    // Puts the tiling of the previous redraw on the line's material (it follows the length one
    // redraw late); false once the beam is switched off, when nothing more is to be redrawn.
    bool applyTiling();
    // The tiling for a line `length` long, used from the next redraw.
    void tileFor(float length);
    // Switches the line on the first time it is drawn.
    void showOnce();
};

}  // namespace glintmoor
