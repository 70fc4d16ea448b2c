#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Introduces the run's hand: its name, what it does and its picture; once shown, the saved game
// remembers the hand has been introduced.
class DialogNewHand : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Text> titleTxt;
    Ref<Image> handShortcutImg;
    Ref<Text> descTxt;

    void start() override;
    void init();
};

}  // namespace glintmoor
