#include "game/hands/HandDealFireTnt.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Tnt.h"

namespace glintmoor {

void HandDealFireTnt::registerType(ComponentRegistry& registry) {
    registry.add<HandDealFireTnt, HandDealFire>("HandDealFireTnt");
}

void HandDealFireTnt::onFire() {
    // Nothing marks the explosive burnt: the explosion takes it away.
    if (fired) {
        return;
    }
    if (Tnt* tnt = gameObject().getComponent<Tnt>()) {
        tnt->explode();
    }
}

}  // namespace glintmoor
