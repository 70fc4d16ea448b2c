/*
 * Takes the saved sound setting at start, over any isOn from content, and saves each flip.
 */
#include "game/ui/sound/ButtonToggleSound.h"

#include "game/core/PrefManager.h"

namespace glintmoor {

void ButtonToggleSound::start() {
    ButtonToggle::start();
    isOn = PrefManager::isSoundEnable();
    UpdateButtons();
}

void ButtonToggleSound::onToggle() {
    PrefManager::setSoundEnable(isOn);
}

}  // namespace glintmoor
