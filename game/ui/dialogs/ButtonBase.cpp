/*
 * Subscribes OnClick to the Button found in awake and unsubscribes in onDestroy, because the
 * listener captures this and must not outlive the component.
 */
#include "game/ui/dialogs/ButtonBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace glintmoor {

void ButtonBase::awake() {
    btn = gameObject().getComponent<Button>();
    if (Button* b = btn.get()) {
        clickListener_ = b->onClick.addListener([this] { OnClick(); });
    }
}

void ButtonBase::onDestroy() {
    if (Button* b = btn.get()) {
        b->onClick.removeListener(clickListener_);
    }
}

}  // namespace glintmoor
