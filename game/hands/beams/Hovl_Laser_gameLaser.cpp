/*
 * Redraws a two-point line of length MaxLength each frame, without casting any ray, and has a
 * timer set in start call DisablePrepare after autoDestoryTime.
 */
#include "game/hands/beams/Hovl_Laser_gameLaser.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/LineRenderer.h"
#include "game/core/TimerExtensions.h"
#include "game/hands/beams/BeamEmitters.h"

namespace glintmoor {

void Hovl_Laser_gameLaser::registerType(ComponentRegistry& registry) {
    registry.add<Hovl_Laser_gameLaser>("Hovl_Laser_gameLaser")
        .field("HitEffect", &Hovl_Laser_gameLaser::HitEffect)
        .field("HitOffset", &Hovl_Laser_gameLaser::HitOffset)
        .field("useLaserRotation", &Hovl_Laser_gameLaser::useLaserRotation)
        .field("MaxLength", &Hovl_Laser_gameLaser::MaxLength)
        .field("MainTextureLength", &Hovl_Laser_gameLaser::MainTextureLength)
        .field("NoiseTextureLength", &Hovl_Laser_gameLaser::NoiseTextureLength)
        .field("autoDestoryTime", &Hovl_Laser_gameLaser::autoDestoryTime);
}

void Hovl_Laser_gameLaser::start() {
    findParts();
    TimerExtensions::AttachTimer(this, autoDestoryTime, [this] { DisablePrepare(); });
}

void Hovl_Laser_gameLaser::update() {
    // A false result ends the frame here, before Laser is touched.
    if (!applyTiling()) {
        return;
    }
    glm::vec3 start = transform().position();
    glm::vec3 end = start + transform().forward() * MaxLength;
    // Positions 0 and 1 are written next, so the line must have at least two points first.
    if (Laser->positionCount() < 2) {
        Laser->setPositionCount(2);
    }
    Laser->setPosition(0, start);
    Laser->setPosition(1, end);
    if (HitEffect) {
        HitEffect->transform().setPosition(end);
    }
    // The line never tests for a surface, so the impact emitters are kept stopped even though
    // their object follows the end.
    BeamEmitters::stopPlaying(Hit);
    tileFor(glm::length(end - start));
    showOnce();
}

}  // namespace glintmoor
