#include "game/ui/Hole.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"

namespace glintmoor {

void Hole::awake() {
    Mask* mask = gameObject().getComponent<Mask>();
    if (mask == nullptr) {
        mask = gameObject().addComponent<Mask>();
    }
    mask->inverted = true;
    // The window itself shows nothing: the overlay around it does the dimming.
    mask->showMaskGraphic = false;
    mask->setEnabled(enabled());
}

void Hole::onEnable() {
    if (Mask* mask = gameObject().getComponent<Mask>()) {
        mask->setEnabled(true);
    }
}

void Hole::onDisable() {
    if (Mask* mask = gameObject().getComponent<Mask>()) {
        mask->setEnabled(false);
    }
}

}  // namespace glintmoor
