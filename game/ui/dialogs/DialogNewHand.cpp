/*
 * Fills the dialog from the level manager's current hand type as it starts, skipping widgets that
 * are not set.
 */
#include "game/ui/dialogs/DialogNewHand.h"

#include "game/core/ComposeManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

void DialogNewHand::start() {
    Dialog::start();
    init();
}

void DialogNewHand::init() {
    const HandType type = LevelManager::Instance().handType;
    const ComposeManager& compose = ComposeManager::Instance();
    if (titleTxt) {
        titleTxt->text = compose.getHandDesc(type);
    }
    if (descTxt) {
        descTxt->text = compose.getHandDesc2(type);
    }
    if (handShortcutImg) {
        handShortcutImg->setSprite("Hand/Shortcut/icon-" + HandTypeName(type));
    }
    // Saved under the hand type's name, and reached even when none of the widgets is set.
    PrefManager::setHandDescShowed(HandTypeName(type));
}

}  // namespace glintmoor
