/*
 * Holds the registerType bodies of the dialog classes and the dialog buttons, and the one function
 * that runs them all. Each body ties string names to member pointers, so the strings are what
 * content refers to and the C++ members can be renamed without touching it, as long as the string
 * stays. registerAll first defines the two enum tables, then registers the base classes, then the
 * concrete dialogs. State that a dialog builds up or is handed at run time is mostly left out of
 * these lists and set by code.
 */
#include "game/ui/dialogs/DialogTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "engine/ui/InputField.h"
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
#include "game/ui/dialogs/DialogUpgradeClient.h"
#include "game/ui/dialogs/DialogWin.h"

namespace glintmoor {

// Adds the bare type without fields or methods; ButtonOpenDialog names it as its base.
void ButtonBase::registerType(ComponentRegistry& registry) {
    registry.add<ButtonBase>("ButtonBase");
}

// Names ButtonBase as its base, so registerAll has to register ButtonBase before calling this.
void ButtonOpenDialog::registerType(ComponentRegistry& registry) {
    // Content spells `type` as "dialogType": "type" names the component itself there.
    registry.add<ButtonOpenDialog, ButtonBase>("ButtonOpenDialog")
        .field("dialogType", &ButtonOpenDialog::type)
        .field("showType", &ButtonOpenDialog::showType)
        .field("from", &ButtonOpenDialog::from);
}

// Every dialog below names Dialog as its base, so these entries are listed once here and not
// repeated there. OnBackPressed is virtual, so a call through this member pointer still reaches an
// override such as the one in DialogPens.
void Dialog::registerType(ComponentRegistry& registry) {
    registry.add<Dialog>("Dialog")
        .field("anim", &Dialog::anim)
        .field("hidingAnimation", &Dialog::hidingAnimation)
        .field("closeOnBack", &Dialog::closeOnBack)
        .field("from", &Dialog::from)
        .method("Show", &Dialog::Show)
        .method("Close", &Dialog::Close)
        .method("OnBackPressed", &Dialog::OnBackPressed)
        .method("Hide", &Dialog::Hide);
}

// The keys repeat the member names exactly; changing a key would cut off content that still uses
// the old one.
void DialogBonus::registerType(ComponentRegistry& registry) {
    registry.add<DialogBonus, Dialog>("DialogBonus")
        .field("closeBtn", &DialogBonus::closeBtn)
        .field("reward", &DialogBonus::reward);
}

void DialogChooseSkill::registerType(ComponentRegistry& registry) {
    registry.add<DialogChooseSkill, Dialog>("DialogChooseSkill")
        .field("group", &DialogChooseSkill::group)
        .field("skillItem", &DialogChooseSkill::skillItem);
}

// baseDialogs is indexed by the numeric DialogType value, so content has to keep its entries in
// the enumeration's positions, with places held for the unused values. Win, for example, is entry
// 2 although it is the second enumerator.
void DialogController::registerType(ComponentRegistry& registry) {
    registry.add<DialogController>("DialogController")
        .field("baseDialogs", &DialogController::baseDialogs)
        .method("closeAll", &DialogController::closeAll)
        .method("CloseCurrentDialog", &DialogController::CloseCurrentDialog);
}

// Each goToLevel shortcut is a method of its own, so a further one needs both a member and a line
// here.
void DialogDebug::registerType(ComponentRegistry& registry) {
    registry.add<DialogDebug, Dialog>("DialogDebug")
        .field("inputField", &DialogDebug::inputField)
        .field("messageTxt", &DialogDebug::messageTxt)
        .method("addCoin", &DialogDebug::addCoin)
        .method("unlockAllMan", &DialogDebug::unlockAllMan)
        .method("goToLevelICE", &DialogDebug::goToLevelICE)
        .method("goToLevelDRAW", &DialogDebug::goToLevelDRAW)
        .method("goToLevelHIDE", &DialogDebug::goToLevelHIDE)
        .method("goToLevelFIRE", &DialogDebug::goToLevelFIRE)
        .method("goToLevelZOOMIN", &DialogDebug::goToLevelZOOMIN);
}

// Adds only methods; this dialog registers no field beyond those listed for Dialog.
void DialogFail::registerType(ComponentRegistry& registry) {
    registry.add<DialogFail, Dialog>("DialogFail")
        .method("toHome", &DialogFail::toHome)
        .method("onReplay", &DialogFail::onReplay);
}

void DialogNewHand::registerType(ComponentRegistry& registry) {
    registry.add<DialogNewHand, Dialog>("DialogNewHand")
        .field("titleTxt", &DialogNewHand::titleTxt)
        .field("handShortcutImg", &DialogNewHand::handShortcutImg)
        .field("descTxt", &DialogNewHand::descTxt);
}

void DialogNewSource::registerType(ComponentRegistry& registry) {
    registry.add<DialogNewSource, Dialog>("DialogNewSource")
        .field("handSource", &DialogNewSource::handSource)
        .field("closeBtn", &DialogNewSource::closeBtn)
        .field("shortcutImg", &DialogNewSource::shortcutImg)
        .field("sourceName", &DialogNewSource::sourceName);
}

void DialogNotificationTip::registerType(ComponentRegistry& registry) {
    registry.add<DialogNotificationTip, Dialog>("DialogNotificationTip")
        .method("onOk", &DialogNotificationTip::onOk);
}

// The lists of brushes and the page index are not registered, so they are run-time state and not
// content. The tab buttons bind to selectTab1 and selectTab2, wrappers without parameters around
// selectTab(bool); both are private, and their addresses can be taken here because registerType is
// a member of the class.
void DialogPens::registerType(ComponentRegistry& registry) {
    registry.add<DialogPens, Dialog>("DialogPens")
        .field("randomGetBtn", &DialogPens::randomGetBtn)
        .field("unlockItemBg", &DialogPens::unlockItemBg)
        .field("lockItemBg", &DialogPens::lockItemBg)
        .field("lockItemBg2", &DialogPens::lockItemBg2)
        .field("pageView", &DialogPens::pageView)
        .field("content1AllPage", &DialogPens::content1AllPage)
        .field("dots", &DialogPens::dots)
        .field("dot1", &DialogPens::dot1)
        .field("dot2", &DialogPens::dot2)
        .field("group2", &DialogPens::group2)
        .field("unlockEffect", &DialogPens::unlockEffect)
        .field("raycastBlock", &DialogPens::raycastBlock)
        .field("tab1Content", &DialogPens::tab1Content)
        .field("tab2Content", &DialogPens::tab2Content)
        .field("tab1", &DialogPens::tab1)
        .field("tab2", &DialogPens::tab2)
        .field("tab1SelectedImg", &DialogPens::tab1SelectedImg)
        .field("tab1UnselectedImg", &DialogPens::tab1UnselectedImg)
        .field("tab2SelectedImg", &DialogPens::tab2SelectedImg)
        .field("tab2UnselectedImg", &DialogPens::tab2UnselectedImg)
        .field("tab1Txt", &DialogPens::tab1Txt)
        .field("tab2Txt", &DialogPens::tab2Txt)
        .field("tabSelectedColor", &DialogPens::tabSelectedColor)
        .field("tabUnselectedColor", &DialogPens::tabUnselectedColor)
        .method("getRandomBrush", &DialogPens::getRandomBrush)
        .method("selectTab1", &DialogPens::selectTab1)
        .method("selectTab2", &DialogPens::selectTab2);
}

// debugClickCount is left out, so it starts from its initializer, 0, and not from content. The
// switch pictures openSp and closeSp are shared by all three switches.
void DialogSetting::registerType(ComponentRegistry& registry) {
    registry.add<DialogSetting, Dialog>("DialogSetting")
        .field("soundStatusImg", &DialogSetting::soundStatusImg)
        .field("vibrateStatusImg", &DialogSetting::vibrateStatusImg)
        .field("notificationStatusImg", &DialogSetting::notificationStatusImg)
        .field("versionTxt", &DialogSetting::versionTxt)
        .field("openSp", &DialogSetting::openSp)
        .field("closeSp", &DialogSetting::closeSp)
        .method("onClickSound", &DialogSetting::onClickSound)
        .method("onClickVibrate", &DialogSetting::onClickVibrate)
        .method("onClickNotification", &DialogSetting::onClickNotification)
        .method("onClickLuanguage", &DialogSetting::onClickLuanguage)
        .method("onDebugBtnClick", &DialogSetting::onDebugBtnClick);
}

// manID is listed as a field, yet the code that opens the dialog assigns it before ShowDialog, and
// start builds the video source and the picture path from it. onVideReward is not listed because
// it is reached through the AdsManager subscription made in awake.
void DialogUnlockMan::registerType(ComponentRegistry& registry) {
    registry.add<DialogUnlockMan, Dialog>("DialogUnlockMan")
        .field("shortcut", &DialogUnlockMan::shortcut)
        .field("closeBtn2", &DialogUnlockMan::closeBtn2)
        .field("videoBtn", &DialogUnlockMan::videoBtn)
        .field("manID", &DialogUnlockMan::manID);
}

// As with DialogUnlockMan, manID is filled in by the opener; here that is DialogUnlockMan, once
// its video has been rewarded.
void DialogUnlockMan2::registerType(ComponentRegistry& registry) {
    registry.add<DialogUnlockMan2, Dialog>("DialogUnlockMan2")
        .field("shortcut", &DialogUnlockMan2::shortcut)
        .field("manID", &DialogUnlockMan2::manID);
}

// multFactor and segmentItems are read with the same index, so content must keep them in step:
// marker 0 belongs to multiplier 0, and so on, with the markers ordered from left to right. The
// methods that pay out are not listed; buttons reach them through onRewardAds and onNext.
void DialogWin::registerType(ComponentRegistry& registry) {
    registry.add<DialogWin, Dialog>("DialogWin")
        .field("multFactor", &DialogWin::multFactor)
        .field("segmentItems", &DialogWin::segmentItems)
        .field("pointer", &DialogWin::pointer)
        .field("pointerAnimator", &DialogWin::pointerAnimator)
        .field("adsBtn", &DialogWin::adsBtn)
        .field("nextBtn", &DialogWin::nextBtn)
        .field("videoAddNumTxt", &DialogWin::videoAddNumTxt)
        .field("baseAddNumTxt", &DialogWin::baseAddNumTxt)
        .field("adsIcon", &DialogWin::adsIcon)
        .field("manProgressBg", &DialogWin::manProgressBg)
        .field("manProgressImg", &DialogWin::manProgressImg)
        .field("manProgressTxt", &DialogWin::manProgressTxt)
        .field("secondContentObj", &DialogWin::secondContentObj)
        .field("bonusCoinCount", &DialogWin::bonusCoinCount)
        .method("onRewardAds", &DialogWin::onRewardAds)
        .method("onNext", &DialogWin::onNext)
        .method("goNext", &DialogWin::goNext)
        .method("stopMark", &DialogWin::stopMark)
        .method("showReview", &DialogWin::showReview);
}

// onFinish is a std::function and is not listed, so the code that opens the dialog has to set it.
// forceUpgrade acts in start, where it turns closeOnBack off and hides topClose; changing it after
// that has no effect on either.
void DialogUpgradeClient::registerType(ComponentRegistry& registry) {
    registry.add<DialogUpgradeClient, Dialog>("DialogUpgradeClient")
        .field("url", &DialogUpgradeClient::url)
        .field("forceUpgrade", &DialogUpgradeClient::forceUpgrade)
        .field("topClose", &DialogUpgradeClient::topClose)
        .method("onClick", &DialogUpgradeClient::onClick)
        .method("noUpgrade", &DialogUpgradeClient::noUpgrade);
}

// A new dialog class needs its header included above, a registerType body in this file and a call
// here; without the call this function leaves it out of the registry.
void DialogTypes::registerAll(ComponentRegistry& registry) {
    // Both tables are filled from the name tables beside the enums, so a new enumerator with a row
    // there needs no change here.
    EnumTable<DialogType>::define(DialogTypeMembers());
    EnumTable<DialogShow>::define(DialogShowMembers());
    // Dialog has to precede the dialogs, and ButtonBase has to precede ButtonOpenDialog. The
    // concrete dialogs name only Dialog as their base, so their order among themselves is free.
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
    DialogUpgradeClient::registerType(registry);
}

}  // namespace glintmoor
