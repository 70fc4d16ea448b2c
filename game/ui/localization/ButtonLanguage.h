#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

class ComponentRegistry;

// A button that switches to the next language and shows the current language's own name.
class ButtonLanguage : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Text> language;

    void start() override;
    void OnClick() override;

private:
    void showName();
};

}  // namespace glintmoor
