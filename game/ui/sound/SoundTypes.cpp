/*
 * Describes the click-sound button and the switches to the registry. Only ButtonToggle lists
 * fields and a method; the three switches bound to a preference name it as their base and add
 * nothing of their own. registerAll puts ButtonToggle ahead of those three, so the base is
 * registered before the types that refer to it.
 */
#include "game/ui/sound/SoundTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/ButtonSound.h"
#include "game/ui/sound/ButtonToggle.h"
#include "game/ui/sound/ButtonToggleBgMusic.h"
#include "game/ui/sound/ButtonToggleSound.h"
#include "game/ui/sound/ButtonToggleVibrate.h"

namespace glintmoor {

void ButtonSound::registerType(ComponentRegistry& registry) {
    registry.add<ButtonSound, ButtonBase>("ButtonSound");
}

void ButtonToggle::registerType(ComponentRegistry& registry) {
    // Toggle is registered by name besides the fields, and calling it has the same effect as a
    // click, onToggle included.
    registry.add<ButtonToggle, ButtonBase>("ButtonToggle")
        .field("on", &ButtonToggle::on)
        .field("off", &ButtonToggle::off)
        .field("isOn", &ButtonToggle::isOn)
        .method("Toggle", &ButtonToggle::Toggle);
}

void ButtonToggleBgMusic::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleBgMusic, ButtonToggle>("ButtonToggleBgMusic");
}

void ButtonToggleSound::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleSound, ButtonToggle>("ButtonToggleSound");
}

void ButtonToggleVibrate::registerType(ComponentRegistry& registry) {
    registry.add<ButtonToggleVibrate, ButtonToggle>("ButtonToggleVibrate");
}

void SoundTypes::registerAll(ComponentRegistry& registry) {
    ButtonToggle::registerType(registry);
    ButtonToggleBgMusic::registerType(registry);
    ButtonToggleSound::registerType(registry);
    ButtonToggleVibrate::registerType(registry);
    ButtonSound::registerType(registry);
}

}  // namespace glintmoor
