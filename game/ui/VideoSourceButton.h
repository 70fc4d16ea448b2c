#pragma once

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

// A button that asks for a rewarded video with its source string, or shows the no-video toast
// when none is ready; whoever pays listens for the same string. Always pressable.
class VideoSourceButton : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    std::string videoFrom;

    void OnClick() override;
};

}  // namespace glintmoor
