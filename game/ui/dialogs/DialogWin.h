#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

// The dialog that closes a won run or bonus level. For now it only carries the coins the level
// controller hands it; paying them and the rest of the result screen come with the result
// dialogs.
class DialogWin : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    // Coins collected in the run's won scenes, set between GetDialog and ShowDialog.
    int bonusCoinCount = 0;
};

}  // namespace glintmoor
