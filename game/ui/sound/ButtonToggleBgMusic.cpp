#include "game/ui/sound/ButtonToggleBgMusic.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleBgMusic::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleBgMusic, ButtonToggle>("ButtonToggleBgMusic");
}

void ButtonToggleBgMusic::start() {
    ButtonToggle::start();
    isOn = PrefManager::isBgMusiceEnable();
    UpdateButtons();
}

void ButtonToggleBgMusic::onToggle() {
    PrefManager::setBgMusiceEnable(isOn);
}

}  // namespace glintmoor
