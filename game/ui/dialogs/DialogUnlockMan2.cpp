#include "game/ui/dialogs/DialogUnlockMan2.h"

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void DialogUnlockMan2::registerType(ComponentRegistry& registry) {
    registry.add<DialogUnlockMan2, Dialog>("DialogUnlockMan2")
        .field("shortcut", &DialogUnlockMan2::shortcut)
        .field("manID", &DialogUnlockMan2::manID);
}

void DialogUnlockMan2::start() {
    Dialog::start();
    if (shortcut) {
        shortcut->setSprite("ManUI/" + manID);
    }
}

}  // namespace glintmoor
