/*
 * Plays the shared button sound effect each time OnClick runs.
 */
#include "game/ui/sound/ButtonSound.h"

#include "game/core/SoundManager.h"

namespace glintmoor {

void ButtonSound::OnClick() {
    SoundManager::Instance().playSound(SoundManager::Sound::button);
}

}  // namespace glintmoor
