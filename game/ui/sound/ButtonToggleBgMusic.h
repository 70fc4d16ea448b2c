#pragma once

#include "game/ui/sound/ButtonToggle.h"

namespace glintmoor {

class ComponentRegistry;

// A switch bound to the music switch; saving it starts or stops the track.
class ButtonToggleBgMusic : public ButtonToggle {
public:
    static void registerType(ComponentRegistry& registry);

    void start() override;
    void onToggle() override;
};

}  // namespace glintmoor
