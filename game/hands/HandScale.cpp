/*
 * Shrinks the object under the beam a little each frame while the finger is held down. The pointer
 * methods only aim the arm, manage the beam and set inDrag; lateUpdate does the ray test, so a
 * finger held still goes on working.
 */
#include "game/hands/HandScale.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/beams/Hovl_Laser2_new.h"
#include "game/core/LevelPlay.h"
#include "game/hands/HandDealScale.h"
#include "game/hands/HandRay.h"

namespace glintmoor {

void HandScale::onPointerDown(const PointerEvent& touch) {
    Hand::onPointerDown(touch);
    inDrag = true;
    updateDir(LevelPlay::getTouchPos(touch));
    HandRay::renewBeam(laser, laserPrefab.path, shootAnchor.get(), gameObject().transform());
}

void HandScale::onDrag(const PointerEvent& touch) {
    updateDir(LevelPlay::getTouchPos(touch));
}

void HandScale::onPointerUp(const PointerEvent& touch) {
    Hand::onPointerUp(touch);
    // Clearing the flag is what stops the shrinking; the beam itself lasts a little longer while
    // it dissolves.
    inDrag = false;
    dismissLine();
    stopAllRoutines();
}

void HandScale::updateDir(glm::vec3 finger) {
    HandRay::turn(hand.get(), finger);
}

void HandScale::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

void HandScale::lateUpdate() {
    if (!inDrag) {
        return;
    }
    // Between touches the ray follows the last one routed.
    HandRay::strike(shootAnchor.get(), LevelPlay::getTouchPos(), [](GameObject& target) {
        HandDealScale* receiver = target.getComponent<HandDealScale>();
        if (receiver == nullptr || !receiver->checkScale()) {
            return;
        }
        Transform& shape = target.transform();
        float initialX = receiver->initScale.x;
        // Tested before the step, so the last step may end up to one frame's worth below.
        if (shape.localScale().x > minScale * initialX) {
            shape.setLocalScale(shape.localScale() -
                                glm::vec3(1.0f) * scaleSpeed * initialX * Time::deltaTime());
        }
        // This also runs once the floor is reached, so a fully shrunk body stays held while the
        // ray meets it.
        if (auto* body = target.getComponent<Rigidbody>()) {
            body->setVelocity(glm::vec3(0.0f));
        }
    });
}

}  // namespace glintmoor
