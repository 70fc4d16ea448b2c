#pragma once

#include "game/core/HandSource.h"
#include "game/core/HandType.h"

namespace glintmoor {

// One hand of the catalogue: the two materials that make it and the completed-level count at
// which the home screen first offers it.
struct HandConfig {
    HandType handType = HandType::ICE;
    HandSource mainSource = HandSource::IRON;
    HandSource secondSource = HandSource::IRON;
    int unlockLevel = 0;

    friend bool operator==(const HandConfig&, const HandConfig&) = default;
};

}  // namespace glintmoor
