#include "game/ui/SkinEntranse.h"

#include "engine/core/GameObject.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/BrushManager.h"
#include "game/ui/dialogs/DialogPens.h"

namespace glintmoor {
void SkinEntranse::awake() {
    anim = gameObject().getComponent<Animator>();
    // The catalogue's first load unlocks the VIP brushes and announces it; loaded while we
    // listen, that announcement would ask the catalogue for itself in mid-construction.
    (void)BrushManager::Instance();
    MessageManager& bus = MessageManager::instance();
    bus.Subscribe(MessageManager::BRUSH_UNLOCKED, this, [this] { onCoinUpdate(); });
    bus.Subscribe(MessageManager::COIN_UPDATE, this, [this] { onCoinUpdate(); });
}

void SkinEntranse::start() {
    onCoinUpdate();
}

void SkinEntranse::onDestroy() {
    MessageManager& bus = MessageManager::instance();
    bus.Unsubscribe(MessageManager::BRUSH_UNLOCKED, this);
    bus.Unsubscribe(MessageManager::COIN_UPDATE, this);
}

void SkinEntranse::onCoinUpdate() {
    if (!anim) {
        return;
    }
    const bool cue = PrefManager::getcoin() >= DialogPens::UNLOCK_COIN &&
                     BrushManager::Instance().hasLockedNormalBrush();
    // A trigger the state on show has no use for would stay pending and undo the next change.
    anim->resetTrigger(cue ? "hide" : "show");
    anim->setTrigger(cue ? "show" : "hide");
}

}  // namespace glintmoor
