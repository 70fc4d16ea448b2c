#include "game/ui/sound/ButtonToggleSound.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleSound::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleSound, ButtonToggle>("ButtonToggleSound");
}

void ButtonToggleSound::start() {
    ButtonToggle::start();
    isOn = PrefManager::isSoundEnable();
    UpdateButtons();
}

void ButtonToggleSound::onToggle() {
    PrefManager::setSoundEnable(isOn);
}

}  // namespace glintmoor
