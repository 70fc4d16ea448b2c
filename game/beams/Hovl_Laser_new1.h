#pragma once

#include <glm/glm.hpp>

#include "game/beams/LineBeam.h"

namespace glintmoor {

class ComponentRegistry;

// A textured two-point line from the beam's object to the point its owner aims at, cut short by
// the first surface in between, with an effect where it ends.
class Hovl_Laser_new1 : public LineBeam {
public:
    static void registerType(ComponentRegistry& registry);

    void awake() override;

    void updateStatus(glm::vec3 EndPos);
};

}  // namespace glintmoor
