#include "engine/ui/Button.h"

namespace glintmoor {

void Button::click() {
    if (!interactable || !isActiveAndEnabled() || isDestroying()) {
        return;
    }
    onClick.invoke();
}

}  // namespace glintmoor
