/*
 * Passes one registry to each dialog's own registerType, the settings window first.
 */
#include "game/ui/dialogs/SettingDialogTypes.h"

#include "game/ui/dialogs/DialogDebug.h"
#include "game/ui/dialogs/DialogSetting.h"

namespace glintmoor {

void SettingDialogTypes::registerAll(ComponentRegistry& registry) {
    DialogSetting::registerType(registry);
    DialogDebug::registerType(registry);
}

}  // namespace glintmoor
