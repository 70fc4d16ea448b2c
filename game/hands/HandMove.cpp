/*
 * Picks up a body along the ray through the finger and moves it by how far the finger travels. A
 * press tries to grab, and drag steps either carry the grabbed body or try again; the release
 * gives gravity back, clears dragTarget and fades the beam. The state shared between these calls
 * is dragTarget, lastPos, the finger point of the last step, and laser, which updateHandLine
 * creates when it is empty.
 */
#include "game/hands/HandMove.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/core/LevelPlay.h"
#include "game/hands/HandDealMove.h"
#include "game/hands/HandRay.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/TagLayer.h"
#include "game/level_objects/Tnt.h"

namespace glintmoor {

// Returns the body to carry, or null when there is no anchor, no direction, no hit or nothing
// movable. An object that refuses the move, or has no receiver, still has its lock opened here, so
// a failed grab can have an effect.
Rigidbody* HandMove::getTouchObj() {
    if (!shootAnchor) {
        return nullptr;
    }
    glm::vec3 origin = shootAnchor->transform().position();
    glm::vec3 direction = LevelPlay::getTouchPos() - origin;
    if (glm::length(direction) <= 0.0f) {
        return nullptr;
    }
    // Coins and characters' bodies are not in the way of what lies behind them.
    int mask = ~LayerMask::getMask({TagLayer::LAYER_MONEY, TagLayer::LAYER_BODY});
    RaycastHit hit;
    if (!Physics::raycast(origin, direction, Physics::kInfinity, mask, hit)) {
        return nullptr;
    }
    GameObject* target = hit.gameObject();
    if (target == nullptr) {
        return nullptr;
    }
    HandDealMove* receiver = target->getComponent<HandDealMove>();
    if (receiver != nullptr && receiver->checkMove()) {
        return target->getComponent<Rigidbody>();
    }
    if (Lock* lock = target->getComponent<Lock>()) {
        lock->disappear();
    }
    return nullptr;
}

// Passing true starts a new shot: a beam still dissolving from the last release is destroyed at
// once and updateHandLine makes a fresh one. Passing false, as a drag without a target does, keeps
// the current beam.
void HandMove::onDown(bool fromOnDown) {
    dragTarget = getTouchObj();
    if (dragTarget) {
        lastPos = LevelPlay::getTouchPos();
        dragTarget->useGravity = false;
        if (Tnt* tnt = dragTarget->gameObject().getComponent<Tnt>()) {
            tnt->onDragBegin(lastPos);
        }
    }
    if (fromOnDown && laser) {
        Object::destroy(&laser->gameObject());
        laser.reset();
    }
    updateHandLine();
}

void HandMove::onPointerDown(const PointerEvent& touch) {
    Hand::onPointerDown(touch);
    onDown(true);
}

void HandMove::onDrag(const PointerEvent& touch) {
    if (dragTarget) {
        glm::vec3 finger = LevelPlay::getTouchPos(touch);
        glm::vec3 from = dragTarget->transform().position();
        // Moving by the finger's displacement keeps the grab offset: a body at x 2 with the finger
        // going from 5 to 5.5 heads for 2.5, and a wall hit at 2.3 stops it there.
        glm::vec3 goal = from + (finger - lastPos);
        glm::vec3 step = goal - from;
        float distance = glm::length(step);
        RaycastHit hit;
        if (distance > 0.0f &&
            Physics::raycast(from, step, distance, LayerMask::getMask({TagLayer::LAYER_DEFAULT}),
                             hit)) {
            goal = hit.point;
        }
        dragTarget->movePosition(goal);
        // The move itself waits for the next physics step; a second drag step in the same step
        // must start from where the first one left the body.
        dragTarget->transform().setPosition(goal);
        lastPos = finger;
        if (Tnt* tnt = dragTarget->gameObject().getComponent<Tnt>()) {
            tnt->onDrag(lastPos);
        }
    } else {
        // Nothing is held yet, so a finger that slides onto a movable body picks it up mid-drag.
        onDown(false);
    }
    updateHandLine();
}

void HandMove::onPointerUp(const PointerEvent& touch) {
    Hand::onPointerUp(touch);
    if (dragTarget) {
        dragTarget->useGravity = true;
        if (Tnt* tnt = dragTarget->gameObject().getComponent<Tnt>()) {
            tnt->onDragEnd();
        }
    }
    dragTarget.reset();
    dismissLine();
}

void HandMove::fixedUpdate() {
    if (dragTarget) {
        // Switching gravity off does not cancel speed the body already has or gains from
        // collisions, so both velocities are cleared on each physics step.
        dragTarget->setVelocity(glm::vec3(0.0f));
        dragTarget->setAngularVelocity(glm::vec3(0.0f));
    }
}

void HandMove::updateHandLine() {
    glm::vec3 end = LevelPlay::getTouchPos();
    if (dragTarget) {
        end = dragTarget->transform().position();
        if (HandDealMove* receiver = dragTarget->gameObject().getComponent<HandDealMove>()) {
            end += receiver->centerOffset;
        }
    }
    if (hand) {
        hand->transform().lookAt(end);
    }
    // A beam that could not be made leaves laser empty, so the next drag step tries again.
    if (!laser) {
        if (GameObject* beam = HandRay::createBeam(laserPrefab.path, shootAnchor.get(),
                                                   gameObject().transform())) {
            laser = beam->getComponent<Hovl_Laser_new1>();
        }
    }
    if (laser) {
        laser->updateStatus(end);
    }
}

void HandMove::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
