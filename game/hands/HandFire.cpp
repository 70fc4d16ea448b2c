#include "game/hands/HandFire.h"

#include "game/hands/HandDealFire.h"
#include "game/hands/HandRay.h"
#include "game/hands/beams/Hovl_Laser2_new.h"
#include "game/level_objects/Lock.h"

namespace glintmoor {

void HandFire::registerType(ComponentRegistry& registry) {
    registry.add<HandFire, Hand>("HandFire")
        .field("laserPrefab", &HandFire::laserPrefab)
        .field("shootAnchor", &HandFire::shootAnchor)
        .field("hand", &HandFire::hand);
}

void HandFire::onPointerDown() {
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

void HandFire::onDrag() {
    updateDir();
    check();
}

void HandFire::onPointerUp() {
    Hand::onPointerUp();
    dismissLine();
    stopAllRoutines();
}

void HandFire::updateDir() {
    HandRay::turn(hand.get());
}

void HandFire::check() {
    RaycastHit hit;
    if (!HandRay::cast(shootAnchor.get(), hit)) {
        return;
    }
    GameObject* target = hit.gameObject();
    if (target == nullptr) {
        return;
    }
    Ref<Lock> lock = target->getComponent<Lock>();
    if (HandDealFire* receiver = target->getComponent<HandDealFire>()) {
        receiver->onFire();
    }
    if (lock) {
        lock->disappear();
    }
}

void HandFire::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
