#include "game/hands/HandDealScale.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void HandDealScale::registerType(ComponentRegistry& registry) {
    registry.add<HandDealScale>("HandDealScale");
}

void HandDealScale::start() {
    initScale = transform().localScale();
}

}  // namespace glintmoor
