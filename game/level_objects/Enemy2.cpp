/*
 * Answers a hit that has no effect with a shield effect, sound and animation, then returns to
 * idle.
 */
#include "game/level_objects/Enemy2.h"

#include "game/core/SoundManager.h"

namespace glintmoor {

void Enemy2::onNoAction() {
    if (!canShowNoActionEffect) {
        return;
    }
    if (defenseEffect) {
        defenseEffect->setActive(true);
    }
    SoundManager::Instance().playSound(SoundManager::Sound::enemy2Defense);
    if (animator) {
        animator->setTrigger("defense");
    }
    // Cleared until the timer's callback sets it again, so further hits within defenseDuration
    // neither replay the defence nor stack timers.
    canShowNoActionEffect = false;
    attachTimer(defenseDuration, [this] {
        if (animator) {
            animator->setTrigger("Idle");
        }
        if (defenseEffect) {
            defenseEffect->setActive(false);
        }
        canShowNoActionEffect = true;
    });
}

}  // namespace glintmoor
