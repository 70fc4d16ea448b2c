#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;
class Image;
class Text;

// The settings window: sound, vibration and notification switches, the language, the version
// line, and the debug window behind ten taps on an inconspicuous control.
class DialogSetting : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    // The taps on the hidden control that open the debug window; the tenth and every later one.
    static constexpr int debugClicksToOpen = 10;

    Ref<Image> soundStatusImg;
    Ref<Image> vibrateStatusImg;
    Ref<Image> notificationStatusImg;
    Ref<Text> versionTxt;
    // Picture paths of a switch that is on and off.
    std::string openSp;
    std::string closeSp;
    // Lives as long as the dialog: every opening starts counting again.
    int debugClickCount = 0;

    void start() override;
    // Redraws the switches and the version line (which is set by code, so it follows a
    // language change only when this runs again).
    void onLuanguageChanged();
    void onClickSound();
    void onClickVibrate();
    void onClickNotification();
    void onClickLuanguage();
    void onDebugBtnClick();

private:
    void showSwitch(Image* image, bool on) const;
};

}  // namespace glintmoor
