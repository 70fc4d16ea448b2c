#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// The see-through window of a tutorial highlight: while enabled, the inverted mask on its object
// lets drawing and touches through inside its rect and its overlay catches touches elsewhere;
// while disabled, the overlay is whole and catches touches everywhere.
class Hole : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace glintmoor
