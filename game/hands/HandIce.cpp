/*
 * Aims the arm, keeps a line beam stretched to the finger and calls toIce on what the ray strikes.
 * A press makes the beam and each drag step re-aims it, both testing the ray; the release fades
 * the beam out.
 */
#include "game/hands/HandIce.h"

#include "game/beams/Hovl_Laser_new1.h"
#include "game/core/LevelPlay.h"
#include "game/hands/HandRay.h"
#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

void HandIce::onPointerDown(const PointerEvent& touch) {
    Hand::onPointerDown(touch);
    const glm::vec3 finger = LevelPlay::getTouchPos(touch);
    // The arm turns first because the new beam takes the anchor's pose at the moment it is made.
    updateDir(finger);
    // Under the hand's own object, not the turning arm: the line is aimed by its end points.
    HandRay::renewBeam(laser, laserPrefab.path, shootAnchor.get(), gameObject().transform());
    check(finger);
    if (laser) {
        laser->updateStatus(finger);
    }
}

void HandIce::onDrag(const PointerEvent& touch) {
    const glm::vec3 finger = LevelPlay::getTouchPos(touch);
    updateDir(finger);
    check(finger);
    if (laser) {
        laser->updateStatus(finger);
    }
}

void HandIce::onPointerUp(const PointerEvent& touch) {
    Hand::onPointerUp(touch);
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
    stopAllRoutines();
}

void HandIce::updateDir(glm::vec3 finger) {
    HandRay::turn(hand.get(), finger);
}

void HandIce::check(glm::vec3 finger) {
    HandRay::strike(shootAnchor.get(), finger, [](GameObject& target) {
        // Drag steps repeat this test, so a receiver can get toIce many times in one touch.
        if (HandDealIce* receiver = target.getComponent<HandDealIce>()) {
            receiver->toIce();
        }
    });
}

}  // namespace glintmoor
