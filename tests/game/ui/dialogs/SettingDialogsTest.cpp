/*
 * Opens the settings and debug windows through the dialog controller and checks what a tap changes
 * in the saved preferences, the window's widgets and the shared managers. The fixture loads the
 * controller template, open shows a window and returns it typed, and tap and textAt reach into it
 * by hierarchy path. Preferences, language and level state sit in managers outside the windows, so
 * tests plant the values they need before opening one. The table test for typed amounts calls the
 * debug window's parser directly and uses no fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/HandType.h"
#include "game/core/LevelManager.h"
#include "game/core/LocalizationManager.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"
#include "game/ui/BrushManager.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogDebug.h"
#include "game/ui/dialogs/DialogSetting.h"
#include "tests/game/core/LevelTestSupport.h"

namespace glintmoor {
namespace {

// The shipped settings and debug windows, opened through the shipped dialog controller.
class SettingDialogsTest : public LevelFixture {
protected:
    // The language is fixed before the template loads because the tests compare English texts.
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed load
    // is recorded with EXPECT and controller stays null.
    SettingDialogsTest() {
        LocalizationManager::Instance().setLanguage("English");
        GameObject* root = Resources::instantiate("Dialogs/DialogController");
        EXPECT_NE(root, nullptr);
        controller = root != nullptr ? root->getComponent<DialogController>() : nullptr;
    }

    // Shows the window on top of the current one and runs a frame before reading the controller's
    // current dialog. The result is null when that dialog is not a T.
    template <class T>
    T* open(DialogType type) {
        controller->ShowDialog(type, DialogShow::OVER_CURRENT, "test");
        frames(1);
        return dynamic_cast<T*>(controller->current.get());
    }
    // A missing object or Text gives a message holding the path, so a failed comparison names the
    // place instead of crashing.
    std::string textAt(Dialog& dialog, const std::string& path) {
        Transform* t = dialog.transform().find(path);
        Text* text = t != nullptr ? t->gameObject().getComponent<Text>() : nullptr;
        return text != nullptr ? text->text : "(no text at " + path + ")";
    }
    // The path must lead to the object that carries the Button itself. The click is called
    // directly, with no pointer position involved, so a button covered by another window can still
    // be tapped. A failed ASSERT leaves this helper but not the calling test.
    void tap(Dialog& dialog, const std::string& path) {
        Transform* t = dialog.transform().find(path);
        ASSERT_NE(t, nullptr) << path;
        t->gameObject().getComponent<Button>()->click();
    }

    // Points into the instantiated template and is not owned here.
    DialogController* controller = nullptr;
};

// Only the notification setting is planted; sound and vibration are expected to be on by default.
// The rows therefore start as on, on, off, which lets the taps cover both directions.
TEST_F(SettingDialogsTest, TheSwitchesShowAndFlipTheSavedSettings) {
    PrefManager::setNotificationEnable(false);
    auto* setting = open<DialogSetting>(DialogType::setting);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->soundStatusImg->sprite, setting->openSp);
    EXPECT_EQ(setting->vibrateStatusImg->sprite, setting->openSp);
    EXPECT_EQ(setting->notificationStatusImg->sprite, setting->closeSp);
    EXPECT_EQ(setting->versionTxt->text, "Version " + Application::version());

    tap(*setting, "Panel/Sound");
    tap(*setting, "Panel/Notification");
    EXPECT_FALSE(PrefManager::isSoundEnable());
    EXPECT_TRUE(PrefManager::isNotificationEnable());
    // Vibration has not been tapped yet, so this shows that the other two switches leave it alone.
    EXPECT_TRUE(PrefManager::isVibrateEnable());
    EXPECT_EQ(setting->soundStatusImg->sprite, setting->closeSp);
    EXPECT_EQ(setting->notificationStatusImg->sprite, setting->openSp);
    tap(*setting, "Panel/Vibrate");
    EXPECT_FALSE(PrefManager::isVibrateEnable());
    EXPECT_EQ(setting->vibrateStatusImg->sprite, setting->closeSp);
}

// The labels follow a language change at once; the version line, written by code, only when the
// dialog redraws.
TEST_F(SettingDialogsTest, TheLanguageButtonSwitchesTheLabelsAndTheVersionLineFollowsOnRedraw) {
    auto* setting = open<DialogSetting>(DialogType::setting);
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(textAt(*setting, "Panel/Ribbon/Title"), "Settings");
    EXPECT_EQ(textAt(*setting, "Panel/Language/Value/Name"), "English");
    tap(*setting, "Panel/Language");
    EXPECT_EQ(LocalizationManager::Instance().currentLan, "Chinese");
    EXPECT_EQ(PrefManager::getLocalizetion(), "Chinese");
    EXPECT_EQ(textAt(*setting, "Panel/Ribbon/Title"), "设置");
    EXPECT_EQ(textAt(*setting, "Panel/Sound/Label"), "音效");
    EXPECT_EQ(textAt(*setting, "Panel/Language/Value/Name"), "中文");
    EXPECT_EQ(setting->versionTxt->text, "Version " + Application::version());
    // Tapped for the redraw it causes, not for the sound setting.
    tap(*setting, "Panel/Sound");
    EXPECT_EQ(setting->versionTxt->text, "版本 " + Application::version());
}

TEST_F(SettingDialogsTest, TheTenthTapOnTheVersionLineOpensTheDebugWindowOnce) {
    auto* setting = open<DialogSetting>(DialogType::setting);
    ASSERT_NE(setting, nullptr);
    // Nine taps stay one short of the threshold, so the settings window must still be the current
    // one.
    for (int i = 0; i < 9; ++i) {
        tap(*setting, "Panel/Version");
    }
    EXPECT_EQ(controller->current.get(), setting);
    tap(*setting, "Panel/Version");
    auto* debug = dynamic_cast<DialogDebug*>(controller->current.get());
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->closeOnBack);
    // The settings window now lies under the debug window, yet its button still receives this
    // eleventh tap. The count stays at two dialogs: settings and debug.
    tap(*setting, "Panel/Version");
    frames(1);
    EXPECT_EQ(controller->dialogs.size(), 2u) << "no second debug window";

    // A new settings window counts from zero again.
    controller->CloseCurrentDialog();
    controller->CloseCurrentDialog();
    // Closing takes time, so the list is checked for emptiness after a second of frames.
    seconds(1.0f);
    ASSERT_TRUE(controller->dialogs.empty());
    setting = open<DialogSetting>(DialogType::setting);
    tap(*setting, "Panel/Version");
    EXPECT_EQ(setting->debugClickCount, 1);
    EXPECT_EQ(controller->current.get(), setting);
}

// A refused amount carries no coins, and value_or(0) turns that into 0. The table can use 0 for
// "refused" because 0 is itself not an accepted amount.
TEST(DialogDebugAmountTest, OnlyAPositiveWholeNumberThatFitsIsAccepted) {
    struct Case {
        const char* typed;
        int balance;
        int coins;  // 0: refused
        const char* refusal;
    };
    // A number too long for an int counts as no number, while one that fits but overflows the
    // balance counts as too many: 2147483647 is accepted on a balance of 0 and refused on a
    // balance of 1. One leading plus is allowed, but "+-7" is not a number.
    const Case cases[] = {
        {"250", 0, 250, ""},
        {"+7", 10, 7, ""},
        {"+-7", 10, 0, "debugCoinNotNumber"},
        {"-100", 500, 0, "debugCoinNotPositive"},
        {"0", 500, 0, "debugCoinNotPositive"},
        {"abc", 0, 0, "debugCoinNotNumber"},
        {"12abc", 0, 0, "debugCoinNotNumber"},
        {" 12", 0, 0, "debugCoinNotNumber"},
        {"", 0, 0, "debugCoinNotNumber"},
        {"1.5", 0, 0, "debugCoinNotNumber"},
        {"99999999999999999999999", 0, 0, "debugCoinNotNumber"},
        {"2147483647", 0, INT_MAX, ""},
        {"2147483647", 1, 0, "debugCoinTooMany"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DialogDebug::Amount amount = DialogDebug::readAmount(c.typed, c.balance);
        EXPECT_EQ(amount.coins.value_or(0), c.coins);
        EXPECT_EQ(amount.refusal, c.refusal);
    }
}

TEST_F(SettingDialogsTest, TypedCoinsAreAddedAtOnceAndRefusalsAreExplained) {
    PrefManager::setcoin(500);
    int updates = 0;
    // The address of updates identifies the subscriber and is passed again to Unsubscribe. The
    // callback writes to this local, so the subscription must end before the test returns.
    MessageManager::instance().Subscribe(MessageManager::COIN_UPDATE, &updates,
                                         [&updates] { ++updates; });
    auto* debug = open<DialogDebug>(DialogType::DebugWindow);
    ASSERT_NE(debug, nullptr);
    debug->inputField->setText("120");
    tap(*debug, "Panel/AddCoin");
    // 500 saved plus 120 typed.
    EXPECT_EQ(PrefManager::getcoin(), 620);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(debug->messageTxt->text, "Added 120 coins");

    for (const char* refused : {"-100", "lots"}) {
        debug->inputField->setText(refused);
        tap(*debug, "Panel/AddCoin");
        EXPECT_EQ(PrefManager::getcoin(), 620) << refused;
    }
    // Still the one update from the accepted amount: a refusal sends no COIN_UPDATE.
    EXPECT_EQ(updates, 1);
    // The message quotes the last refused input.
    EXPECT_EQ(debug->messageTxt->text, "\"lots\" is not a whole number");
    MessageManager::instance().Unsubscribe(MessageManager::COIN_UPDATE, &updates);
}

TEST_F(SettingDialogsTest, UnlockingEverySkinLeavesNothingToBuyOrEarn) {
    BrushManager& brushes = BrushManager::Instance();
    // Without something locked at the start, the checks after the tap would prove nothing.
    ASSERT_FALSE(brushes.getAllBrush().empty());
    ASSERT_TRUE(brushes.hasLockedNormalBrush());
    auto* debug = open<DialogDebug>(DialogType::DebugWindow);
    ASSERT_NE(debug, nullptr);
    tap(*debug, "Panel/UnlockAll");
    const std::vector<std::string> brushesOwned = PrefManager::getUnlockedBrush();
    const std::vector<std::string> menOwned = PrefManager::getUnlockedProgressBrush();
    for (const std::string& id : brushes.getAllBrush()) {
        // Exactly one entry means the skin is owned and that unlocking did not list it twice.
        EXPECT_EQ(std::count(brushesOwned.begin(), brushesOwned.end(), id), 1) << id;
    }
    for (const std::string& id : brushes.getAllProgressBrush()) {
        EXPECT_EQ(std::count(menOwned.begin(), menOwned.end(), id), 1) << id;
    }
    EXPECT_EQ(PrefManager::getProgressManIndex(), INT_MAX);
    EXPECT_FALSE(brushes.hasLockedNormalBrush());
}

// The fire button starts a fire run at the hand's saved place in its level list.
TEST_F(SettingDialogsTest, ALevelButtonStartsARunOfItsHand) {
    PrefManager::setSmallLevel("FIRE", 1);
    LevelManager& levels = LevelManager::Instance();
    // A non-zero count is planted so that the reset to 0 by the new run can be seen.
    levels.finishSmallLevelCount = 3;
    // The persistent object a scene controller makes, with the covers a level loads under.
    ASSERT_NE(Resources::instantiate("DontDestroy/DontDestroy"), nullptr);
    auto* debug = open<DialogDebug>(DialogType::DebugWindow);
    ASSERT_NE(debug, nullptr);
    tap(*debug, "Panel/LevelFIRE");
    EXPECT_EQ(levels.handType, HandType::FIRE);
    EXPECT_EQ(levels.finishSmallLevelCount, 0);
    // Either theme is a valid outcome, so the test does not depend on which one is picked.
    EXPECT_TRUE(levels.theme == 1 || levels.theme == 2);
    // The hand and count are set at once, but the scene changes later, so frames must run before
    // its name is checked. The saved place 1 leads to ALevel22.
    seconds(3.0f);
    EXPECT_EQ(engine.scenes().activeScene().name(), "ALevel22");
}

}  // namespace
}  // namespace glintmoor
