#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

// What the ice beam does to an object: nothing, unless a subclass (the gunman, the companion, the
// water) says otherwise.
class HandDealIce : public Component {
public:
    virtual void toIce() {}
};

}  // namespace glintmoor
