/*
 * Draws a line from the object to a given point whenever updateStatus is called; with no update of
 * its own, the line stays as last drawn between calls. One ray over the same stretch decides where
 * the line ends, which emitters run and what length the tiling follows.
 */
#include "game/beams/Hovl_Laser_new1.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "game/beams/BeamEmitters.h"

namespace glintmoor {

void Hovl_Laser_new1::awake() {
    findParts();
}

void Hovl_Laser_new1::updateStatus(glm::vec3 EndPos) {
    if (!applyTiling()) {
        return;
    }
    glm::vec3 start = transform().position();
    if (Laser->positionCount() < 2) {
        Laser->setPositionCount(2);
    }
    Laser->setPosition(0, start);

    glm::vec3 toEnd = EndPos - start;
    float reach = glm::length(toEnd);
    RaycastHit hit;
    // With a reach of zero there is no direction to cast along, so the line simply ends at EndPos.
    if (reach > 0.0f &&
        Physics::raycast(start, toEnd, reach, Physics::kDefaultRaycastLayers, hit)) {
        Laser->setPosition(1, hit.point);
        if (HitEffect) {
            Transform& effect = HitEffect->transform();
            effect.setPosition(hit.point + hit.normal * HitOffset);
            if (useLaserRotation) {
                effect.setRotation(transform().rotation());
            } else {
                effect.lookAt(hit.point + hit.normal);
            }
        }
        BeamEmitters::playStopped(Effects);
        tileFor(glm::length(hit.point - start));
    } else {
        Laser->setPosition(1, EndPos);
        if (HitEffect) {
            HitEffect->transform().setPosition(EndPos);
        }
        // A miss stops the Hit emitters alone; others in Effects go on playing.
        BeamEmitters::stopPlaying(Hit);
        tileFor(reach);
    }

    showOnce();
}

}  // namespace glintmoor
