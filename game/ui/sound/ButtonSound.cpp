#include "game/ui/sound/ButtonSound.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void ButtonSound::registerType(ComponentRegistry& registry) {
    registry.add<ButtonSound, ButtonBase>("ButtonSound");
}

void ButtonSound::OnClick() {
    SoundManager::Instance().playSound(SoundManager::Sound::button);
}

}  // namespace glintmoor
