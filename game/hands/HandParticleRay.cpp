#include "game/hands/HandParticleRay.h"

#include "game/hands/HandRay.h"
#include "game/hands/beams/Hovl_Laser2_new.h"
#include "game/level_objects/Lock.h"

namespace glintmoor {

void HandParticleRay::onPointerDown() {
    Hand::onPointerDown();
    updateDir();
    if (laser) {
        Object::destroy(&laser->gameObject());
    }
    laser.reset();
    // The beam follows the finger by itself from now on.
    if (GameObject* beam =
            HandRay::createBeam(laserPrefab.path, shootAnchor.get(), gameObject().transform())) {
        laser = beam->getComponent<Hovl_Laser2_new>();
    }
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
    RaycastHit hit;
    if (!HandRay::cast(shootAnchor.get(), hit)) {
        return;
    }
    GameObject* target = hit.gameObject();
    if (target == nullptr) {
        return;
    }
    // Taken before the power acts: a hidden object is already on its way out.
    Ref<Lock> lock = target->getComponent<Lock>();
    applyPower(*target);
    if (lock) {
        lock->disappear();
    }
}

void HandParticleRay::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
