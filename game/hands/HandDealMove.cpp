#include "game/hands/HandDealMove.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void HandDealMove::registerType(ComponentRegistry& registry) {
    registry.add<HandDealMove>("HandDealMove").field("centerOffset", &HandDealMove::centerOffset);
}

}  // namespace glintmoor
