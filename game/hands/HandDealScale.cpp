/*
 * Records the local scale at start, which HandScale later measures shrinking against.
 */
#include "game/hands/HandDealScale.h"

#include "engine/core/Transform.h"

namespace glintmoor {

void HandDealScale::start() {
    initScale = transform().localScale();
}

}  // namespace glintmoor
