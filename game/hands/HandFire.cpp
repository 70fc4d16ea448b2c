/*
 * Passes a fire hit to the target's HandDealFire; a target without one is left alone.
 */
#include "game/hands/HandFire.h"

#include "game/hands/HandDealFire.h"

namespace glintmoor {

void HandFire::applyPower(GameObject& target) {
    if (HandDealFire* receiver = target.getComponent<HandDealFire>()) {
        receiver->onFire();
    }
}

}  // namespace glintmoor
