#pragma once

#include <string>

#include "game/ui/dialogs/ButtonBase.h"
#include "game/ui/dialogs/DialogShow.h"
#include "game/ui/dialogs/DialogType.h"

namespace glintmoor {

class ComponentRegistry;

// A button placed in a scene or template that opens a dialog of its configured type.
class ButtonOpenDialog : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    DialogType type = DialogType::UpgradeClient;
    DialogShow showType = DialogShow::REPLACE_CURRENT;
    std::string from;

    void OnClick() override;
};

}  // namespace glintmoor
