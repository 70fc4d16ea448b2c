#include "game/hands/HandDraw.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/core/LevelPlay.h"
#include "game/hands/DrawObj.h"
#include "game/hands/HandRay.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/TagLayer.h"

namespace glintmoor {
namespace {

// The arm ray: from the tip of the arm to the finger's point and no further, past coins.
bool castArmRay(const GameObject* shootAnchor, RaycastHit& hit) {
    if (shootAnchor == nullptr) {
        return false;
    }
    glm::vec3 origin = shootAnchor->transform().position();
    glm::vec3 toFinger = LevelPlay::getTouchPos() - origin;
    float distance = glm::length(toFinger);
    if (distance <= 0.0f) {
        return false;
    }
    return Physics::raycast(origin, toFinger, distance, HandRay::layerMask(), hit);
}

}  // namespace

void HandDraw::onPointerDown(const PointerEvent& touch) {
    Hand::onPointerDown(touch);
    lastPos = LevelPlay::getTouchPos(touch);
    if (laser) {
        Object::destroy(&laser->gameObject());
    }
    laser.reset();
    updateHandLine();
    if (isPointerOnCollider()) {
        checkReleaseMan();
        return;
    }
    openStroke();
}

void HandDraw::onDrag(const PointerEvent& touch) {
    if (!currentDrawObj) {
        // A touch that starts over an object opens its stroke at the first free point.
        lastPos = LevelPlay::getTouchPos(touch);
        updateHandLine();
        if (!isPointerOnCollider()) {
            openStroke();
        }
        return;
    }
    glm::vec3 next = LevelPlay::getTouchPos(touch);
    glm::vec3 step = next - lastPos;
    float distance = glm::length(step);
    RaycastHit hit;
    // The open stroke's own pieces lie on "DRAW", which this ray passes; closed strokes do not.
    int mask = ~LayerMask::getMask({TagLayer::LAYER_MONEY, TagLayer::LAYER_DRAW});
    if (distance > 0.0f && Physics::raycast(lastPos, step, distance, mask, hit)) {
        // Back along the step rather than from the hit towards the last point: the same way
        // whenever they differ, and still a way when the last point lies on the surface itself.
        next = hit.point - step / distance * stopShort;
    }
    currentDrawObj->addPosition(next);
    lastPos = next;
    updateHandLine();
}

void HandDraw::onPointerUp(const PointerEvent& touch) {
    Hand::onPointerUp(touch);
    if (currentDrawObj) {
        currentDrawObj->active();
    }
    currentDrawObj.reset();
    dismissLine();
}

void HandDraw::openStroke() {
    GameObject* root = Resources::instantiate(drawObjPrefab.path);
    DrawObj* stroke = root != nullptr ? root->getComponent<DrawObj>() : nullptr;
    if (stroke == nullptr) {
        Log::error("vrd HandDraw: the stroke template \"" + drawObjPrefab.path +
                   "\" makes no DrawObj");
        if (root != nullptr) {
            Object::destroy(root);
        }
        return;
    }
    currentDrawObj = stroke;
    stroke->drawStart(lastPos);
}

void HandDraw::updateHandLine() {
    if (hand) {
        hand->transform().lookAt(lastPos);
    }
    if (!laser) {
        if (GameObject* beam = HandRay::createBeam(laserPrefab.path, shootAnchor.get(),
                                                   gameObject().transform())) {
            laser = beam->getComponent<Hovl_Laser_new1>();
        }
    }
    if (laser) {
        laser->updateStatus(lastPos);
    }
}

bool HandDraw::isPointerOnCollider() {
    RaycastHit hit;
    return castArmRay(shootAnchor.get(), hit);
}

void HandDraw::checkReleaseMan() {
    RaycastHit hit;
    if (!castArmRay(shootAnchor.get(), hit)) {
        return;
    }
    GameObject* target = hit.gameObject();
    if (target == nullptr) {
        return;
    }
    if (Lock* lock = target->getComponent<Lock>()) {
        lock->disappear();
    }
}

void HandDraw::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
