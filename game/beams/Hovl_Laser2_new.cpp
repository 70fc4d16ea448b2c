#include "game/beams/Hovl_Laser2_new.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/beams/BeamEmitters.h"
#include "game/core/LevelPlay.h"

namespace glintmoor {
void Hovl_Laser2_new::update() {
    if (!autoEnd) {
        return;
    }
    beamStep(LevelPlay::getTouchPos());
    dissolveStep();
}

void Hovl_Laser2_new::updateStatus(glm::vec3 EndPos) {
    startRoutine(updateRoutine, updateStatus1(EndPos));
}

Routine Hovl_Laser2_new::updateStatus1(glm::vec3 EndPos) {
    // Two frames, so that the beam's own start-up has run before it is aimed.
    co_await Routine::nextFrame();
    co_await Routine::nextFrame();
    beamStep(EndPos);
    dissolveStep();
}

void Hovl_Laser2_new::beamStep(const glm::vec3& target) {
    if (!laserPS || UpdateSaver) {
        return;
    }
    // Turned first: the hit effect usually hangs under the beam, and would swing away if the
    // beam turned after placing it.
    transform().lookAt(target);
    glm::vec3 start = transform().position();
    setStartPoint(start);

    glm::vec3 toTarget = target - start;
    float reach = glm::length(toTarget);
    RaycastHit hit;
    bool hitSomething = reach > 0.0f && Physics::raycast(start, toTarget, reach,
                                                         Physics::kDefaultRaycastLayers, hit);
    layOut(hitSomething ? hit.distance : reach, hitSomething ? hit.point : target);

    if (HitEffect) {
        if (hitSomething) {
            placeHitEffect(hit.point, hit.normal);
        } else {
            HitEffect->transform().setPosition(target);
            BeamEmitters::stopPlaying(Hit);
        }
    }
    BeamEmitters::playStopped(Flash);
}

}  // namespace glintmoor
