/*
 * Takes the saved music setting at start, over any isOn from content, and saves each flip.
 */
#include "game/ui/sound/ButtonToggleBgMusic.h"

#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleBgMusic::start() {
    ButtonToggle::start();
    isOn = PrefManager::isBgMusiceEnable();
    UpdateButtons();
}

void ButtonToggleBgMusic::onToggle() {
    PrefManager::setBgMusiceEnable(isOn);
}

}  // namespace glintmoor
