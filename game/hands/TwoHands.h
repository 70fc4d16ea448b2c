#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ComponentRegistry;
class Hand;

// The root of a hand template: names the hand in use when the level starts, and picks it as if
// the player had touched it.
class TwoHands : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Hand> defaultHand;

    void start() override;
};

}  // namespace glintmoor
