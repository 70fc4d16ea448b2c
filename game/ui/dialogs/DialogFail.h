#pragma once

#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// The dialog of a lost level: back to the composition screen, or the same level again.
class DialogFail : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    // Compose, behind the large cover.
    void toHome();
    // The active scene again, behind the light cover.
    void onReplay();
};

}  // namespace glintmoor
