/*
 * Shows a composed hand: after a delay it turns once about its vertical axis, then faces the end
 * anchor and fires a looping beam with sound. `awake` finds the anchor, a timer from `start`
 * allows the turn, and `update` counts it and calls `shoot` a single time. The beam and the sound
 * end separately, through `stopShoot` and `stopSound`.
 */
#include "game/compose/HandComposeIceAnim.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "game/beams/Hovl_Laser2_new.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/core/PrefManager.h"
#include "game/core/TimerExtensions.h"

namespace glintmoor {

void HandComposeIceAnim::awake() {
    endAnchor = GameObject::find(endAnchorName);
}

void HandComposeIceAnim::start() {
    TimerExtensions::AttachTimer(
        this, rotateDelay, [this] { canRotate = true; }, nullptr, false, true);
}

void HandComposeIceAnim::update() {
    if (!canRotate) {
        return;
    }
    const float step = rotateSpeed * Time::deltaTime();
    glm::vec3 angles = transform().localEulerAngles();
    angles.y -= step;
    transform().setLocalEulerAngles(angles);
    // The turn is summed apart from the transform, whose angle alone cannot tell a full turn from
    // none. Steps of 100 degrees would end it at 400, on the fourth frame.
    rotateAngles += step;
    if (rotateAngles >= 360.0f) {
        // Cleared before shooting, so later frames return early and no second beam is made.
        canRotate = false;
        shoot();
        if (animator) {
            animator->setTrigger("Attack");
        }
    }
}

void HandComposeIceAnim::shoot() {
    if (!endAnchor) {
        Log::error(std::string("vrd HandComposeIceAnim: the scene has no \"") + endAnchorName +
                   "\" to shoot at");
        return;
    }
    const glm::vec3 end = endAnchor->transform().position();
    // The hand turns before the anchor is read, since a beam fired from the hand itself takes its
    // rotation from this.
    transform().lookAt(end);
    const Transform& anchor = shootAnchor ? shootAnchor->transform() : transform();
    if (!laserPrefab.empty()) {
        if (GameObject* beam = Resources::instantiate(laserPrefab.path, anchor.position(),
                                                      anchor.rotation(), &transform())) {
            laser = beam->getComponent<Hovl_Laser_new1>();
            if (laser) {
                laser->updateStatus(end);
            }
        }
    } else if (!laserPrefab1.empty()) {
        if (GameObject* beam = Resources::instantiate(laserPrefab1.path, anchor.position(),
                                                      anchor.rotation(), &transform())) {
            laser1 = beam->getComponent<Hovl_Laser2_new>();
            if (laser1) {
                // Cleared before the beam gets its end point; this beam is ended by `stopShoot`.
                laser1->autoEnd = false;
                laser1->updateStatus(end);
            }
        }
    }
    if (PrefManager::isSoundEnable()) {
        audioSource = gameObject().addComponent<AudioSource>();
        audioSource->playOnAwake = false;
        audioSource->clip = shootSound;
        audioSource->loop = true;
        audioSource->play();
    }
}

void HandComposeIceAnim::stopSound() {
    if (PrefManager::isSoundEnable() && audioSource) {
        audioSource->stop();
    }
}

void HandComposeIceAnim::stopShoot() {
    if (laser) {
        // Stopped first and destroyed after a delay, which gives the beam time to dissolve instead
        // of vanishing at once.
        laser->DisablePrepare();
        Object::destroy(&laser->gameObject(), beamDestroyDelay);
    }
    if (laser1) {
        laser1->DisablePrepare();
        Object::destroy(&laser1->gameObject(), beamDestroyDelay);
    }
}

}  // namespace glintmoor
