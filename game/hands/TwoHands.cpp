/*
 * Picks the default hand at start by tapping it, down then up.
 */
#include "game/hands/TwoHands.h"

#include "game/hands/Hand.h"

namespace glintmoor {

void TwoHands::start() {
    if (defaultHand) {
        defaultHand->onTapDown();
        defaultHand->onTapUp();
    }
}

}  // namespace glintmoor
