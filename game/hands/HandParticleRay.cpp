/*
 * Runs a press, drag and release for hands whose beam tracks the finger unaided. The press and
 * each drag step turn the arm and cast the ray, and a hit reaches the subclass through applyPower.
 */
#include "game/hands/HandParticleRay.h"

#include "game/beams/Hovl_Laser2_new.h"
#include "game/core/LevelPlay.h"
#include "game/hands/HandRay.h"

namespace glintmoor {

void HandParticleRay::onPointerDown(const PointerEvent& touch) {
    Hand::onPointerDown(touch);
    const glm::vec3 finger = LevelPlay::getTouchPos(touch);
    updateDir(finger);
    // The beam follows the finger by itself from now on.
    HandRay::renewBeam(laser, laserPrefab.path, shootAnchor.get(), gameObject().transform());
    check(finger);
}

void HandParticleRay::onDrag(const PointerEvent& touch) {
    const glm::vec3 finger = LevelPlay::getTouchPos(touch);
    updateDir(finger);
    check(finger);
}

void HandParticleRay::onPointerUp(const PointerEvent& touch) {
    Hand::onPointerUp(touch);
    // The laser reference is not cleared here, so a press during the one-second dissolve lets
    // renewBeam remove the old beam at once instead of leaving two.
    dismissLine();
    stopAllRoutines();
}

void HandParticleRay::updateDir(glm::vec3 finger) {
    HandRay::turn(hand.get(), finger);
}

void HandParticleRay::check(glm::vec3 finger) {
    HandRay::strike(shootAnchor.get(), finger, [this](GameObject& target) { applyPower(target); });
}

void HandParticleRay::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
