/*
 * Holds the steps the line beams share. A beam calls findParts once, then on each redraw
 * applyTiling, its own point placement, tileFor and showOnce, until DisablePrepare sets
 * UpdateSaver.
 */
#include "game/beams/LineBeam.h"

#include <memory>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/beams/BeamEmitters.h"

namespace glintmoor {

void LineBeam::findParts() {
    Laser = gameObject().getComponent<LineRenderer>();
    Effects = BeamEmitters::of(&gameObject());
    Hit = BeamEmitters::of(HitEffect.get());
}

bool LineBeam::applyTiling() {
    if (!Laser) {
        return false;
    }
    std::shared_ptr<Material> material = Laser->material();
    material->setTextureScale("_MainTex", glm::vec2(Length.x, Length.y));
    material->setTextureScale("_Noise", glm::vec2(Length.z, Length.w));
    return !UpdateSaver;
}

void LineBeam::tileFor(float length) {
    Length.x = MainTextureLength * length;
    Length.z = NoiseTextureLength * length;
}

void LineBeam::showOnce() {
    // LaserSaver makes this a one-time step, so a line switched off later is not brought back by
    // the next redraw.
    if (!Laser->enabled() && !LaserSaver) {
        LaserSaver = true;
        Laser->setEnabled(true);
    }
}

void LineBeam::DisablePrepare() {
    if (Laser) {
        Laser->setEnabled(false);
    }
    UpdateSaver = true;
    BeamEmitters::stopPlaying(Effects);
}

}  // namespace glintmoor
