#include "game/hands/HandFire.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandDealFire.h"

namespace glintmoor {

void HandFire::registerType(ComponentRegistry& registry) {
    auto builder = registry.add<HandFire, Hand>("HandFire");
    addFields(builder);
}

void HandFire::applyPower(GameObject& target) {
    if (HandDealFire* receiver = target.getComponent<HandDealFire>()) {
        receiver->onFire();
    }
}

}  // namespace glintmoor
