#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// What the ice beam does to an object: nothing, unless a subclass (the gunman, the companion, the
// water) says otherwise.
class HandDealIce : public Component {
public:
    static void registerType(ComponentRegistry& registry) {
        registry.add<HandDealIce>("HandDealIce");
    }
    virtual void toIce() {}
};

}  // namespace glintmoor
