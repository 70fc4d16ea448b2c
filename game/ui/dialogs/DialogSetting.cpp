/*
 * Backs the settings window. Each switch handler flips one stored preference through PrefManager
 * and then redraws all three switches from the stored values, so the pictures follow the
 * preferences and the dialog keeps no copy that could drift. The language click only asks
 * LocalizationManager to change the language, and repeated debug clicks open the debug window on
 * top.
 */
#include "game/ui/dialogs/DialogSetting.h"

#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LocalizationManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void DialogSetting::start() {
    Dialog::start();
    onLuanguageChanged();
}

void DialogSetting::showSwitch(Image* image, bool on) const {
    if (image != nullptr) {
        image->setSprite(on ? openSp : closeSp);
    }
}

void DialogSetting::onLuanguageChanged() {
    showSwitch(soundStatusImg.get(), PrefManager::isSoundEnable());
    showSwitch(vibrateStatusImg.get(), PrefManager::isVibrateEnable());
    showSwitch(notificationStatusImg.get(), PrefManager::isNotificationEnable());
    // The text comes from the localized format under the key "banben", with the application
    // version as its argument.
    if (Text* version = versionTxt.get()) {
        version->text = LocalizationManager::Instance().getLocalizeStringFormat(
            "banben", Application::version());
    }
}

void DialogSetting::onClickSound() {
    PrefManager::setSoundEnable(!PrefManager::isSoundEnable());
    onLuanguageChanged();
}

void DialogSetting::onClickVibrate() {
    PrefManager::setVibrateEnable(!PrefManager::isVibrateEnable());
    onLuanguageChanged();
}

void DialogSetting::onClickNotification() {
    PrefManager::setNotificationEnable(!PrefManager::isNotificationEnable());
    onLuanguageChanged();
}

void DialogSetting::onClickLuanguage() {
    LocalizationManager::Instance().changeLanguage();
}

void DialogSetting::onDebugBtnClick() {
    // Counting goes on while no controller exists, so a click past the threshold opens the window
    // as soon as there is one.
    ++debugClickCount;
    if (debugClickCount >= debugClicksToOpen && DialogController::instance() != nullptr) {
        // A second debug window is refused by the controller while one is current.
        DialogController::instance()->ShowDialog(DialogType::DebugWindow, DialogShow::OVER_CURRENT,
                                                 "setting");
    }
}

}  // namespace glintmoor
