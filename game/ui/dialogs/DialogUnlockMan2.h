#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Shows the progress man the player has just unlocked with a video.
class DialogUnlockMan2 : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Image> shortcut;
    // Set by the caller between GetDialog and ShowDialog.
    std::string manID;

    void start() override;
};

}  // namespace glintmoor
