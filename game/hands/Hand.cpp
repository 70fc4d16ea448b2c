/*
 * Handles two kinds of touch: a tap on the hand itself, which picks it, and the press and release
 * that work its power. A tap publishes HAND_SELECT, and each hand subscribed in awake compares the
 * picked pointer with itself to choose its animation and materials. The tap also clears the level
 * controller's interactable flag, which a routine started on release sets again.
 */
#include "game/hands/Hand.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/core/LevelPlay.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/core/SceneQuery.h"
#include "game/core/SoundManager.h"
#include "game/core/Vibration.h"

namespace glintmoor {
void Hand::awake() {
    gameController = LevelPlay::current();
    if (!gameController) {
        gameController = SceneQuery::findObjectOfType<LevelPlay>();
    }
    audioSource = gameObject().addComponent<AudioSource>();
    audioSource->playOnAwake = false;
    // The callback captures this, so onDestroy has to unsubscribe it; a subclass that overrides
    // awake or onDestroy must still call the base version.
    MessageManager::instance().Subscribe(MessageManager::HAND_SELECT, this,
                                         [this](Hand* picked) { onHandSelect(picked); });
}

void Hand::onDestroy() {
    MessageManager::instance().Unsubscribe(MessageManager::HAND_SELECT, this);
}

void Hand::onTapDown() {
    if (!gameController || gameController->isGuideLevel1) {
        return;
    }
    if (gameController->isGuideLevel3) {
        // The third tutorial teaches the move hand: only touching it goes on.
        if (!isMoveHand()) {
            return;
        }
        gameController->onGuideFinish3();
    }
    MessageManager::instance().Publish(MessageManager::HAND_SELECT, this);
    // The picking touch must not also reach the power.
    gameController->interactable = false;
    SoundManager::Instance().playSound(SoundManager::Sound::handChange);
}

void Hand::onTapUp() {
    if (!gameController || gameController->isGuideLevel1 || gameController->isGuideLevel3) {
        return;
    }
    startRoutine(resetRoutine, resetGameControllerInteractable());
}

Routine Hand::resetGameControllerInteractable() {
    // Waiting a frame keeps interactable false for the rest of the frame in which the finger
    // lifts. The controller is checked again afterwards because it may have gone in the meantime.
    co_await Routine::nextFrame();
    if (gameController) {
        gameController->interactable = true;
    }
}

void Hand::onHandSelect(Hand* hand) {
    bool picked = hand == this;
    if (animator) {
        animator->setTrigger(picked ? "Selected" : "Idle");
    }
    updateMeshMat(!picked);
}

void Hand::updateMeshMat(bool isIdle) {
    const auto& mats = isIdle ? matsIdle : matsSelect;
    if (mats.size() < renders.size()) {
        // Content fault: the renderers beyond the list keep the material they have.
        Log::error("vrd Hand " + gameObject().name() + ": " + std::to_string(mats.size()) +
                   " materials for " + std::to_string(renders.size()) + " arm renderers");
    }
    // Both bounds are needed: three renderers with two materials set entries 0 and 1 only, and
    // surplus materials are ignored.
    for (std::size_t i = 0; i < renders.size() && i < mats.size(); ++i) {
        if (renders[i]) {
            renders[i]->setMaterial(mats[i]);
        }
    }
}

void Hand::onPointerDown(const PointerEvent&) {
    Vibration::vibrateShort();
    if (animator) {
        animator->setTrigger("Attack");
    }
    if (PrefManager::isSoundEnable() && audioSource) {
        // The loop runs on the hand's own source, so it can be stopped without cutting off other
        // sounds.
        audioSource->clip = shootSound;
        audioSource->loop = true;
        audioSource->play();
    }
}

void Hand::onDrag(const PointerEvent&) {}

void Hand::onPointerUp(const PointerEvent&) {
    if (animator) {
        // The hand is still the picked one after a shot, so it returns to "Selected" and not to
        // "Idle".
        animator->setTrigger("Selected");
    }
    if (PrefManager::isSoundEnable()) {
        if (audioSource) {
            audioSource->stop();
        }
        SoundManager::Instance().playSound(shootEndSound);
    }
}

}  // namespace glintmoor
