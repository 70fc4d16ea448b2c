/*
 * Draws a line of MaxLength straight ahead on each update, with no ray cast, until the timer
 * attached in start calls DisablePrepare and applyTiling turns false.
 */
#include "game/beams/Hovl_Laser_gameLaser.h"

#include "engine/render/LineRenderer.h"
#include "game/beams/BeamEmitters.h"
#include "game/core/TimerExtensions.h"

namespace glintmoor {

void Hovl_Laser_gameLaser::start() {
    findParts();
    TimerExtensions::AttachTimer(this, autoDestoryTime, [this] { DisablePrepare(); });
}

void Hovl_Laser_gameLaser::update() {
    if (!applyTiling()) {
        return;
    }
    glm::vec3 start = transform().position();
    glm::vec3 end = start + transform().forward() * MaxLength;
    if (Laser->positionCount() < 2) {
        Laser->setPositionCount(2);
    }
    Laser->setPosition(0, start);
    Laser->setPosition(1, end);
    if (HitEffect) {
        HitEffect->transform().setPosition(end);
    }
    // This beam never looks for a hit, so its hit emitters are held stopped.
    BeamEmitters::stopPlaying(Hit);
    tileFor(glm::length(end - start));
    showOnce();
}

}  // namespace glintmoor
