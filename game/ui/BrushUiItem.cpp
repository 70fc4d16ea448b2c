/*
 * Keeps one shop slot in step with the saved brush. A tap only saves the choice; the highlight is
 * redrawn by onBrushChanged, which runs once at start and then on each BRUSH_CHANGE message.
 * onUnlocked works apart from that and redraws the slot as bought.
 */
#include "game/ui/BrushUiItem.h"

#include "engine/ui/Button.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/BrushManager.h"
#include "game/ui/dialogs/DialogPens.h"

namespace glintmoor {
void BrushUiItem::awake() {
    MessageManager::instance().Subscribe(MessageManager::BRUSH_CHANGE, this,
                                         [this] { onBrushChanged(); });
}

void BrushUiItem::start() {
    onBrushChanged();
    if (Button* button = gameObject().getComponent<Button>()) {
        clickListener_ = button->onClick.addListener([this] { onClick(); });
        listening_ = true;
    }
}

void BrushUiItem::onDestroy() {
    MessageManager::instance().Unsubscribe(MessageManager::BRUSH_CHANGE, this);
    // clickListener_ starts at 0, so listening_ tells whether it holds a handle; it stays false if
    // start never ran or found no button.
    if (Button* button = gameObject().getComponent<Button>(); button && listening_) {
        button->onClick.removeListener(clickListener_);
    }
}

void BrushUiItem::onBrushChanged() {
    // A slot without an id is not shown as selected, even if the saved brush is empty too.
    setSelectVisibility(!ID.empty() && PrefManager::getCurrentBrush() == ID);
}

void BrushUiItem::onUnlocked() {
    if (bg && dialog) {
        bg->setSprite(dialog->unlockItemBg);
    }
    if (brushShortcut) {
        brushShortcut->gameObject().setActive(true);
        brushShortcut->setSprite("ManUI/" + ID);
    }
    if (ID == BrushManager::vipMan || ID == BrushManager::vipMan2) {
        if (Transform* lock = transform().find("lock")) {
            lock->gameObject().setActive(false);
        }
    }
}

void BrushUiItem::onClick() {
    // A tap on a locked slot, or on one without a dialog, changes nothing.
    if (dialog && dialog->isBrushUnlocked(ID)) {
        PrefManager::setCurrentBrush(ID);
    }
}

void BrushUiItem::setSelectVisibility(bool visible) {
    if (select) {
        select->setActive(visible);
    }
}

void BrushUiItem::setRaffleVisibility(bool visible) {
    if (raffle) {
        raffle->setActive(visible);
    }
}

}  // namespace glintmoor
