/*
 * Turns the arm to the finger, stretches a line beam to it and calls toIce() on the first object
 * hit, on the press and again on each drag step. The beam made on the press is kept in `laser`
 * until the release, which starts its dissolve and schedules its destruction.
 */
#include "game/hands/HandIce.h"

#include "game/core/GameController.h"
#include "game/hands/HandDealIce.h"
#include "game/hands/HandRay.h"
#include "game/hands/beams/Hovl_Laser_new1.h"

namespace glintmoor {

void HandIce::onPointerDown() {
    Hand::onPointerDown();
    updateDir();
    // Under the hand's own object, not the turning arm: the line is aimed by its end points.
    HandRay::renewBeam(laser, laserPrefab.path, shootAnchor.get(), gameObject().transform());
    // The hit test does not depend on the beam, so the power still works when none could be made.
    check();
    if (laser) {
        laser->updateStatus(GameController::getTouchPos());
    }
}

void HandIce::onDrag() {
    updateDir();
    check();
    if (laser) {
        laser->updateStatus(GameController::getTouchPos());
    }
}

void HandIce::onPointerUp() {
    Hand::onPointerUp();
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
    stopAllRoutines();
}

void HandIce::updateDir() {
    HandRay::turn(hand.get());
}

void HandIce::check() {
    HandRay::strike(shootAnchor.get(), [](GameObject& target) {
        if (HandDealIce* receiver = target.getComponent<HandDealIce>()) {
            receiver->toIce();
        }
    });
}

}  // namespace glintmoor
