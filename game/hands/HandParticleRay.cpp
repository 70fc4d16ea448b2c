/*
 * Runs the press, drag and release of a particle beam and leaves the effect on the target to
 * applyPower(). The press turns the arm, renews the beam and tests the ray; a drag step only turns
 * and tests, and the release dissolves the beam.
 */
#include "game/hands/HandParticleRay.h"

#include "game/hands/HandRay.h"
#include "game/hands/beams/Hovl_Laser2_new.h"

namespace glintmoor {

void HandParticleRay::onPointerDown() {
    Hand::onPointerDown();
    updateDir();
    // The beam follows the finger by itself from now on.
    HandRay::renewBeam(laser, laserPrefab.path, shootAnchor.get(), gameObject().transform());
    check();
}

void HandParticleRay::onDrag() {
    updateDir();
    check();
}

void HandParticleRay::onPointerUp() {
    Hand::onPointerUp();
    dismissLine();
    stopAllRoutines();
}

void HandParticleRay::updateDir() {
    HandRay::turn(hand.get());
}

void HandParticleRay::check() {
    // strike() calls the lambda before it returns, so capturing `this` needs no lifetime care.
    HandRay::strike(shootAnchor.get(), [this](GameObject& target) { applyPower(target); });
}

void HandParticleRay::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
