#include "game/ui/sound/ButtonToggleVibrate.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleVibrate::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleVibrate, ButtonToggle>("ButtonToggleVibrate");
}

void ButtonToggleVibrate::start() {
    ButtonToggle::start();
    isOn = PrefManager::isVibrateEnable();
    UpdateButtons();
}

void ButtonToggleVibrate::onToggle() {
    PrefManager::setVibrateEnable(isOn);
}

}  // namespace glintmoor
