#pragma once

#include "game/beams/LineBeam.h"

namespace glintmoor {

class ComponentRegistry;

// A line of fixed length along the beam's own forward axis, through everything, that switches
// itself off shortly after it appears: set dressing placed in levels. HitOffset and
// useLaserRotation are kept so the template reads like the other line beam; this beam never
// offsets or turns its hit effect.
class Hovl_Laser_gameLaser : public LineBeam {
public:
    static void registerType(ComponentRegistry& registry);

    float MaxLength = 0.0f;
    float autoDestoryTime = 0.2f;

    void start() override;
    void update() override;
};

}  // namespace glintmoor
