#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// The lock that holds the man; any hand whose action reaches it removes it, except while the
// first tutorial step wants the water frozen first.
class Lock : public Component {
public:
    static void registerType(ComponentRegistry& registry);
    void disappear();
};

}  // namespace glintmoor
