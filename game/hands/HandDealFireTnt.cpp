#include "game/hands/HandDealFireTnt.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/Tnt.h"

namespace glintmoor {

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
