#pragma once

#include "game/ui/sound/ButtonToggle.h"

namespace glintmoor {

class ComponentRegistry;

// A switch bound to the vibration switch.
class ButtonToggleVibrate : public ButtonToggle {
public:
    static void registerType(ComponentRegistry& registry);

    void start() override;
    void onToggle() override;
};

}  // namespace glintmoor
