/*
 * Picks the picture from manID, which start() needs already set.
 */
#include "game/ui/dialogs/DialogUnlockMan2.h"

namespace glintmoor {

void DialogUnlockMan2::start() {
    Dialog::start();
    if (shortcut) {
        shortcut->setSprite("ManUI/" + manID);
    }
}

}  // namespace glintmoor
