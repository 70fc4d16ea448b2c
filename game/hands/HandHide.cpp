/*
 * Plays the hide sound and calls the receiver's onHide when the struck object carries a
 * HandDealHide; other objects get neither.
 */
#include "game/hands/HandHide.h"

#include "game/core/SoundManager.h"
#include "game/hands/HandDealHide.h"

namespace glintmoor {

void HandHide::applyPower(GameObject& target) {
    if (HandDealHide* receiver = target.getComponent<HandDealHide>()) {
        SoundManager::Instance().playSound(SoundManager::Sound::hideAttack);
        receiver->onHide();
    }
}

}  // namespace glintmoor
