/*
 * Redraws a particle beam on each update: a ray cast forward over MaxLength decides whether the
 * particles and the hit effect end at a surface or at full length.
 */
#include "game/beams/Hovl_Laser2_Enemy.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/beams/BeamEmitters.h"

namespace glintmoor {

void Hovl_Laser2_Enemy::update() {
    if (laserPS && !UpdateSaver) {
        glm::vec3 start = transform().position();
        glm::vec3 forward = transform().forward();
        setStartPoint(start);
        RaycastHit hit;
        if (MaxLength > 0.0f &&
            Physics::raycast(start, forward, MaxLength, Physics::kDefaultRaycastLayers, hit)) {
            layOut(hit.distance, hit.point);
            if (HitEffect) {
                placeHitEffect(hit.point, hit.normal);
                // The muzzle flashes only when the shot lands on something.
                BeamEmitters::playStopped(Flash);
            }
        } else {
            glm::vec3 end = start + forward * MaxLength;
            layOut(MaxLength, end);
            if (HitEffect) {
                HitEffect->transform().setPosition(end);
                BeamEmitters::stopPlaying(Hit);
            }
        }
    }
    // Kept outside the condition because DisablePrepare sets UpdateSaver and startDissovle
    // together: the dissolve has to advance just when the redraws have ended.
    dissolveStep();
}

}  // namespace glintmoor
