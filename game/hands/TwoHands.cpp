#include "game/hands/TwoHands.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hands/Hand.h"

namespace glintmoor {

void TwoHands::registerType(ComponentRegistry& registry) {
    registry.add<TwoHands>("TwoHands").field("defaultHand", &TwoHands::defaultHand);
}

void TwoHands::start() {
    if (defaultHand) {
        defaultHand->onTapDown();
        defaultHand->onTapUp();
    }
}

}  // namespace glintmoor
