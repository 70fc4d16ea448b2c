#include "game/ui/sound/SoundTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/ButtonSound.h"
#include "game/ui/sound/ButtonToggle.h"
#include "game/ui/sound/ButtonToggleBgMusic.h"
#include "game/ui/sound/ButtonToggleSound.h"
#include "game/ui/sound/ButtonToggleVibrate.h"

namespace glintmoor {

void SoundTypes::registerAll(ComponentRegistry& registry) {
    ButtonToggle::registerType(registry);
    ButtonToggleBgMusic::registerType(registry);
    ButtonToggleSound::registerType(registry);
    ButtonToggleVibrate::registerType(registry);
    ButtonSound::registerType(registry);
}

}  // namespace glintmoor
