/*
 * Takes the saved vibration setting at start, over any isOn from content, and saves each flip.
 */
#include "game/ui/sound/ButtonToggleVibrate.h"

#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleVibrate::start() {
    ButtonToggle::start();
    isOn = PrefManager::isVibrateEnable();
    UpdateButtons();
}

void ButtonToggleVibrate::onToggle() {
    PrefManager::setVibrateEnable(isOn);
}

}  // namespace glintmoor
