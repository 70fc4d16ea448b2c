#include "game/hands/HandDealMove.h"

namespace glintmoor {

void HandDealMove::registerType(ComponentRegistry& registry) {
    registry.add<HandDealMove>("HandDealMove").field("centerOffset", &HandDealMove::centerOffset);
}

}  // namespace glintmoor
