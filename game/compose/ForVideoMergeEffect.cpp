/*
 * Plays a timed show in which one figure gets ready, a second replaces it, and two beams are
 * fired. `showIdlePrepare` starts a chain of real-time timers that call `shoot` twice. Each shot
 * aims at the shared end anchor and then mirrors it, so the next shot goes to the other side.
 */
#include "game/compose/ForVideoMergeEffect.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/beams/Hovl_Laser_new1.h"
#include "game/compose/HandComposeIceAnim.h"
#include "game/core/PrefManager.h"
#include "game/core/TimerExtensions.h"

namespace glintmoor {

void ForVideoMergeEffect::showIdlePrepare() {
    if (idleMan) {
        if (Animator* anim = idleMan->getComponent<Animator>()) {
            anim->setTrigger("prepare");
        }
    }
    TimerExtensions::AttachTimer(
        this, prepareTime,
        [this] {
            if (idleMan) {
                idleMan->setActive(false);
            }
            if (effectMan) {
                effectMan->setActive(true);
            }
            // Both delays count from the swap of figures, not from each other: the shots come
            // about 3.05 and 4.07 seconds after `showIdlePrepare` was called.
            TimerExtensions::AttachTimer(
                this, firstShot, [this] { shoot(); }, nullptr, false, true);
            TimerExtensions::AttachTimer(
                this, secondShot, [this] { shoot(); }, nullptr, false, true);
        },
        nullptr, false, true);
}

void ForVideoMergeEffect::shoot() {
    endAnchor = GameObject::find(HandComposeIceAnim::endAnchorName);
    if (!endAnchor || !shootAnchor) {
        Log::error("vrd ForVideoMergeEffect: no shoot anchor or no \"LaserEnd\" to shoot at");
        return;
    }
    Transform& anchor = shootAnchor->transform();
    Transform& end = endAnchor->transform();
    // Turned first, because the step forward of 0.5 follows the direction the anchor faces after
    // the turn.
    anchor.lookAt(end.position());
    anchor.setPosition(anchor.position() + anchor.forward() * anchorAdvance);
    if (!laserPrefab.empty()) {
        if (GameObject* beam = Resources::instantiate(laserPrefab.path, anchor.position(),
                                                      anchor.rotation(), &transform())) {
            laser = beam->getComponent<Hovl_Laser_new1>();
            if (laser) {
                laser->updateStatus(end.position());
            }
        }
    }
    if (PrefManager::isSoundEnable()) {
        audioSource = gameObject().addComponent<AudioSource>();
        audioSource->playOnAwake = false;
        audioSource->clip = shootSound;
        audioSource->loop = true;
        audioSource->play();
        // Only a shot to the left ends itself, after half a second. It must be tested before the
        // mirroring below, which flips the sign of x.
        if (end.position().x < 0.0f) {
            TimerExtensions::AttachTimer(
                this, leftShotSound, [this] { stopSound(); }, nullptr, false, true);
        }
    }
    // With the end at x = 2, the first shot goes to 2 and the second to -2, and the anchor is back
    // at 2 afterwards.
    glm::vec3 mirrored = end.position();
    mirrored.x = -mirrored.x;
    end.setPosition(mirrored);
}

void ForVideoMergeEffect::stopSound() {
    if (PrefManager::isSoundEnable() && audioSource) {
        audioSource->stop();
    }
    // The beam is told to stop even when sound is off, so this part stands outside the sound test.
    if (laser) {
        laser->DisablePrepare();
    }
}

}  // namespace glintmoor
