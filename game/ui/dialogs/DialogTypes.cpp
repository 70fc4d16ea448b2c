#include "game/ui/dialogs/DialogTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "game/ui/dialogs/ButtonBase.h"
#include "game/ui/dialogs/ButtonOpenDialog.h"
#include "game/ui/dialogs/Dialog.h"
#include "game/ui/dialogs/DialogBonus.h"
#include "game/ui/dialogs/DialogChooseSkill.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogDebug.h"
#include "game/ui/dialogs/DialogFail.h"
#include "game/ui/dialogs/DialogNewHand.h"
#include "game/ui/dialogs/DialogNewSource.h"
#include "game/ui/dialogs/DialogNotificationTip.h"
#include "game/ui/dialogs/DialogPens.h"
#include "game/ui/dialogs/DialogSetting.h"
#include "game/ui/dialogs/DialogShow.h"
#include "game/ui/dialogs/DialogType.h"
#include "game/ui/dialogs/DialogUnlockMan.h"
#include "game/ui/dialogs/DialogUnlockMan2.h"
#include "game/ui/dialogs/DialogWin.h"

namespace glintmoor {

void DialogTypes::registerAll(ComponentRegistry& registry) {
    EnumTable<DialogType>::define({
        {"UpgradeClient", DialogType::UpgradeClient},
        {"Win", DialogType::Win},
        {"Fail", DialogType::Fail},
        {"DebugWindow", DialogType::DebugWindow},
        {"setting", DialogType::setting},
        {"newHand", DialogType::newHand},
        {"Brush", DialogType::Brush},
        {"notificationTip", DialogType::notificationTip},
        {"unlockMan", DialogType::unlockMan},
        {"unlockMan2", DialogType::unlockMan2},
        {"bonus", DialogType::bonus},
        {"chooseSkill", DialogType::chooseSkill},
        {"newSource", DialogType::newSource},
    });
    EnumTable<DialogShow>::define({
        {"DONT_SHOW_IF_OTHERS_SHOWING", DialogShow::DONT_SHOW_IF_OTHERS_SHOWING},
        {"REPLACE_CURRENT", DialogShow::REPLACE_CURRENT},
        {"STACK", DialogShow::STACK},
        {"SHOW_PREVIOUS", DialogShow::SHOW_PREVIOUS},
        {"OVER_CURRENT", DialogShow::OVER_CURRENT},
    });
    Dialog::registerType(registry);
    DialogController::registerType(registry);
    ButtonBase::registerType(registry);
    ButtonOpenDialog::registerType(registry);
    DialogWin::registerType(registry);
    DialogFail::registerType(registry);
    // The settings and debug windows, and the meta game's dialogs around the composition screen.
    DialogSetting::registerType(registry);
    DialogDebug::registerType(registry);
    DialogPens::registerType(registry);
    DialogUnlockMan::registerType(registry);
    DialogUnlockMan2::registerType(registry);
    DialogBonus::registerType(registry);
    DialogChooseSkill::registerType(registry);
    DialogNewHand::registerType(registry);
    DialogNewSource::registerType(registry);
    DialogNotificationTip::registerType(registry);
}

}  // namespace glintmoor
