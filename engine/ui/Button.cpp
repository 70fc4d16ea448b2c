/*
 * Gates taps and picks the tint; being non-interactable outranks being pressed in both tint() and
 * scaleNow().
 */
#include "engine/ui/Button.h"

namespace glintmoor {

void Button::click() {
    if (!interactable || !isActiveAndEnabled() || isDestroying()) {
        return;
    }
    onClick.invoke();
}

glm::vec4 Button::tint() const {
    if (!interactable) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

}  // namespace glintmoor
