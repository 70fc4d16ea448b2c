/*
 * Plays the hide sound and calls onHide() only for a target with a HandDealHide, again on each
 * drag step that hits one.
 */
#include "game/hands/HandHide.h"

#include "game/hands/HandDealHide.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void HandHide::applyPower(GameObject& target) {
    if (HandDealHide* receiver = target.getComponent<HandDealHide>()) {
        SoundManager::Instance().playSound(SoundManager::Sound::hideAttack);
        receiver->onHide();
    }
}

}  // namespace glintmoor
