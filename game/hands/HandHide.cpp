#include "game/hands/HandHide.h"

#include "game/hands/HandDealHide.h"
#include "game/hands/HandRay.h"
#include "game/hands/beams/Hovl_Laser2_new.h"
#include "game/level_objects/Lock.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void HandHide::registerType(ComponentRegistry& registry) {
    registry.add<HandHide, Hand>("HandHide")
        .field("laserPrefab", &HandHide::laserPrefab)
        .field("shootAnchor", &HandHide::shootAnchor)
        .field("hand", &HandHide::hand);
}

void HandHide::onPointerDown() {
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

void HandHide::onDrag() {
    updateDir();
    check();
}

void HandHide::onPointerUp() {
    Hand::onPointerUp();
    dismissLine();
    stopAllRoutines();
}

void HandHide::updateDir() {
    HandRay::turn(hand.get());
}

void HandHide::check() {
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
    if (HandDealHide* receiver = target->getComponent<HandDealHide>()) {
        SoundManager::Instance().playSound(SoundManager::Sound::hideAttack);
        receiver->onHide();
    }
    if (lock) {
        lock->disappear();
    }
}

void HandHide::dismissLine() {
    if (laser) {
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), HandRay::beamDestroyDelay);
    }
}

}  // namespace glintmoor
