#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

// Gives the button on its object a click sound.
class ButtonSound : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    void OnClick() override;
};

}  // namespace glintmoor
