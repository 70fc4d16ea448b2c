/*
 * Runs the companion: shows his one-time guide until a fresh press hides it, and turns harm done
 * to him into a failed level. Die and Drown go through kill, which lets just the first death
 * count, then choose a pose and call onFail. toIce does its own teardown and leaves the animator
 * running. onFail gives the sound and vibration at once and the fail itself after a delay.
 */
#include "game/level_objects/Help.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/LevelPlay.h"
#include "game/core/SoundManager.h"
#include "game/core/TimerExtensions.h"
#include "game/core/Vibration.h"
#include "game/level_objects/DeathPose.h"

namespace glintmoor {

void Help::awake() {
    animator = gameObject().getComponent<Animator>();
    rb = gameObject().getComponent<Rigidbody>();
}

void Help::start() {
    KeyValueStore& store = KeyValueStore::shared();
    if (store.getInt(guideShowedKey, 0) == 0) {
        store.setInt(guideShowedKey, 1);
        if (guide) {
            guide->setActive(true);
        }
    }
    // A press already held when the scene starts is recorded here, so update does not take it for
    // a new one and close the guide at once.
    pointerWasDown_ = Input::isPointerDown();
}

void Help::update() {
    bool down = Input::isPointerDown();
    if (down && !pointerWasDown_ && guide && guide->activeSelf()) {
        guide->setActive(false);
    }
    pointerWasDown_ = down;
}

void Help::toIce() {
    _isDead = true;
    if (ice) {
        ice->setActive(true);
    }
    // Unlike in kill, the animator stays enabled, because it still has to act on this trigger.
    if (animator) {
        animator->setTrigger("Ice");
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        Object::destroy(collider);
    }
    if (rb) {
        Object::destroy(rb.get());
    }
    DeathPose::fall(*this);
    onFail();
}

void Help::Die(bool showBlood) {
    // kill returns false on a repeat, so a second hit neither restarts the pose nor schedules
    // another fail.
    if (kill(showBlood)) {
        DeathPose::fall(*this, blood.get());
        onFail();
    }
}

void Help::Drown(float intoX) {
    if (kill(false)) {
        DeathPose::sink(*this, intoX);
        onFail();
    }
}

// False when he was dead already.
bool Help::kill(bool showBlood) {
    if (_isDead) {
        return false;
    }
    _isDead = true;
    if (animator) {
        animator->setEnabled(false);
    }
    if (Collider* collider = gameObject().getComponent<Collider>()) {
        collider->setEnabled(false);
    }
    if (rb) {
        Object::destroy(rb.get());
    }
    if (blood && showBlood) {
        blood->setActive(true);
    }
    return true;
}

void Help::onFail() {
    SoundManager::Instance().playSound(SoundManager::Sound::dieMan0);
    Vibration::vibrateShortStrong();
    // Owned by the controller: the fail still comes if the companion's object goes meanwhile.
    if (LevelPlay* controller = LevelPlay::current()) {
        TimerExtensions::AttachTimer(controller, failDelay, [controller] { controller->onFail(); });
    }
}

}  // namespace glintmoor
