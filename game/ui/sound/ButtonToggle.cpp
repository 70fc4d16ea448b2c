/*
 * Keeps isOn and the shown picture in step. Both the setter and Toggle redraw, but only Toggle
 * goes on to call onToggle.
 */
#include "game/ui/sound/ButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace glintmoor {

void ButtonToggle::IsOn(bool value) {
    isOn = value;
    UpdateButtons();
}

void ButtonToggle::start() {
    ButtonBase::start();
    img = gameObject().getComponent<Image>();
}

void ButtonToggle::OnClick() {
    Toggle();
}

void ButtonToggle::Toggle() {
    isOn = !isOn;
    UpdateButtons();
    onToggle();
}

void ButtonToggle::UpdateButtons() {
    // Without an Image the state still changes; only the drawing is skipped.
    if (Image* image = img.get()) {
        image->setSprite(isOn ? on : off);
    }
}

}  // namespace glintmoor
