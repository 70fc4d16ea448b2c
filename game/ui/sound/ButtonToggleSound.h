#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/ButtonToggle.h"

namespace glintmoor {

// A switch bound to the sound-effect switch.
class ButtonToggleSound : public ButtonToggle {
public:
    static void registerType(ComponentRegistry& registry);

    void start() override;
    void onToggle() override;
};

}  // namespace glintmoor
