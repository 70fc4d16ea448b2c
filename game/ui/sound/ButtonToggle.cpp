#include "game/ui/sound/ButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace glintmoor {

void ButtonToggle::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggle, ButtonBase>("ButtonToggle")
        .field("on", &ButtonToggle::on)
        .field("off", &ButtonToggle::off)
        .field("isOn", &ButtonToggle::isOn)
        .method("Toggle", &ButtonToggle::Toggle);
}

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
    if (Image* image = img.get()) {
        image->setSprite(isOn ? on : off);
    }
}

}  // namespace glintmoor
