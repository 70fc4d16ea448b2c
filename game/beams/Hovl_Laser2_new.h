#pragma once

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "game/beams/ParticleBeam.h"

namespace glintmoor {

class ComponentRegistry;

// A particle beam from the beam's object to the finger's point on the play plane (or to a point
// given once), cut short by the first surface in between.
class Hovl_Laser2_new : public ParticleBeam {
public:
    static constexpr const char* updateRoutine = "updateStatus1";

    static void registerType(ComponentRegistry& registry);

    // False leaves the beam still until updateStatus1 aims it.
    bool autoEnd = true;

    void update() override;

    // Aims the beam at EndPos once, two frames from now.
    void updateStatus(glm::vec3 EndPos);
    Routine updateStatus1(glm::vec3 EndPos);

private:
    void beamStep(const glm::vec3& target);
};

}  // namespace glintmoor
