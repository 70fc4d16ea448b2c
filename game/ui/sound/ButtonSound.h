#pragma once

#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

class ComponentRegistry;

// Gives the button on its object a click sound.
class ButtonSound : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    void OnClick() override;
};

}  // namespace glintmoor
