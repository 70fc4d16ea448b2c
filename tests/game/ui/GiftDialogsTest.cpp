/*
 * Plays the home screen's dialogs and free gift on the Compose scene. Tests set up the save first,
 * as the scene decides from it what to show while opening, and then act through the current dialog
 * or the gift widget. Two kinds of time are in play: the gift's countdown reads the virtual local
 * clock, while dialogs, coin flights and widget ticks need frames to run. Rewarded videos carry a
 * placement name, and a dialog answers only to its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Resources.h"
#include "engine/platform/Clock.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/compose/ComposeController.h"
#include "game/core/ComposeManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneQuery.h"
#include "game/core/Util.h"
#include "game/services/ads/AdsManager.h"
#include "game/ui/FreeGift.h"
#include "game/ui/SkillItem.h"
#include "game/ui/dialogs/DialogBonus.h"
#include "game/ui/dialogs/DialogChooseSkill.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogNewHand.h"
#include "game/ui/dialogs/DialogNewSource.h"
#include "game/ui/dialogs/DialogNotificationTip.h"
#include "sdk/LocalNotifications.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

// The home screen's dialogs and its free gift, on the shipped scene and templates, with the
// local clock held still unless a test moves it.
class GiftDialogsTest : public LevelFixture {
protected:
    GiftDialogsTest() { Clock::useVirtual(1'800'000'000.0, 0); }
    // The clock is shared by the whole process, so the system one is put back for the tests that
    // follow.
    ~GiftDialogsTest() override { Clock::useSystem(); }

    ComposeController* openCompose() {
        // A function that returns a value cannot use ASSERT, so a failed load is only noted here
        // and the callers check the pointer for null.
        EXPECT_TRUE(engine.scenes().loadSceneNow("Compose"));
        frames(2);
        return SceneQuery::findObjectOfType<ComposeController>();
    }
    static Dialog* current() {
        return DialogController::instance() != nullptr ? DialogController::instance()->current.get()
                                                       : nullptr;
    }
    // Moves the local clock on, then runs the frames of the widget's next one-second tick.
    void wait(double s) {
        // The clock moves before the frames run, so that the tick inside them reads the new time.
        // The frames themselves leave the virtual clock alone: wait(1.0) takes exactly one second
        // off the countdown.
        Clock::advanceVirtual(s);
        seconds(1.05f);
    }
    // Watched to its end through the ad network's stand-in.
    void rewardVideo(const std::string& from) {
        watchRewardedVideo(from);
        frames(1);
    }
    FreeGift* gift() { return find<FreeGift>("FreeGift"); }
    static bool claimable(FreeGift& g) {
        // Both objects are looked at, so a widget that shows the button and the countdown together
        // does not pass as claimable.
        return g.freeGiftCanClaim->activeSelf() && !g.freeGiftCountdown->activeSelf();
    }
};

TEST(FreeGiftFormatTest, HoursMinutesAndSecondsTwoDigitsEachAndHoursAsManyAsNeeded) {
    // Hours do not wrap at a day: 90000 / 3600 gives 25, and 3600000 gives 1000, which simply
    // takes more digits.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00:00"},     {1, "00:00:01"},     {59, "00:00:59"},
        {61, "00:01:01"},    {3600, "01:00:00"},  {86399, "23:59:59"},
        {86400, "24:00:00"}, {90000, "25:00:00"}, {3600000, "1000:00:00"},
    };
    for (const auto& [time, text] : cases) {
        EXPECT_EQ(FreeGift::FormatTimeToStr(time), text) << time;
    }
}

TEST_F(GiftDialogsTest, AFreshGameClaimsAtOnceAndTheFirstClaimAsksAboutTheReminder) {
    ASSERT_NE(openCompose(), nullptr);
    FreeGift* g = gift();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(claimable(*g));

    g->claimFreeGift();
    EXPECT_FALSE(claimable(*g));
    EXPECT_EQ(g->freeGiftCountdownTxt->text, "24:00:00");
    EXPECT_EQ(PrefManager::getFreeGiftClaimTime(), Util::GetCurrentTime());
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->dialogType, DialogType::notificationTip);
    // The reward arrives as a coin payout, which lands only after its flight, so the balance is
    // read a second later.
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), 150);

    auto* tip = dynamic_cast<DialogNotificationTip*>(current());
    ASSERT_NE(tip, nullptr);
    // The switch is turned off and pending reminders are dropped, so that what the next checks
    // find can only come from onOk().
    PrefManager::setNotificationEnable(false);
    LocalNotifications::cancelAll();
    tip->onOk();
    EXPECT_TRUE(PrefManager::isNotificationEnable());
    EXPECT_EQ(LocalNotifications::pending().size(), 1u) << "the reminder is scheduled";
    // Gives the tip time to close and leave the controller without a current dialog.
    frames(30);
    EXPECT_EQ(current(), nullptr);

    // A day later the second claim pays again and asks nothing.
    wait(86400.0);
    EXPECT_TRUE(claimable(*g));
    g->claimFreeGift();
    seconds(1.0f);
    EXPECT_EQ(PrefManager::getcoin(), 300);
    EXPECT_EQ(current(), nullptr);
}

TEST_F(GiftDialogsTest, TheGiftComesBackExactlyADayAfterTheClaim) {
    PrefManager::setFreeGiftFirstClaimed();
    // One second short of a day ago, which leaves 86400 - 86399 = 1 on the countdown.
    KeyValueStore::shared().setInt("FreeGiftClaimTime", Util::GetCurrentTime() - 86399);
    ASSERT_NE(openCompose(), nullptr);
    FreeGift* g = gift();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(claimable(*g));
    EXPECT_EQ(g->freeGiftCountdownTxt->text, "00:00:01");
    wait(1.0);
    // Exactly 86400 s have now passed, and that already counts as a full day.
    EXPECT_TRUE(claimable(*g));
    EXPECT_EQ(g->freeGiftCountdownTxt->text, "00:00:00");
}

TEST_F(GiftDialogsTest, AClockSetBackShowsACountdownLongerThanADay) {
    // A claim dated an hour ahead of the clock leaves 86400 + 3600 = 90000 s, shown as 25:00:00
    // and not cut down to a day.
    KeyValueStore::shared().setInt("FreeGiftClaimTime", Util::GetCurrentTime() + 3600);
    ASSERT_NE(openCompose(), nullptr);
    FreeGift* g = gift();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(claimable(*g));
    EXPECT_EQ(g->freeGiftCountdownTxt->text, "25:00:00");
    wait(1.0);
    EXPECT_EQ(g->freeGiftCountdownTxt->text, "24:59:59");
}

TEST_F(GiftDialogsTest,
       TheBonusOfferHidesItsCloseButtonForTwoRealSecondsAndItsVideoLeadsToTheHandChoice) {
    // At this level the scene opens with the bonus offer as its current dialog.
    PrefManager::setCurrentLevel(10);
    ASSERT_NE(openCompose(), nullptr);
    auto* offer = dynamic_cast<DialogBonus*>(current());
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->closeOnBack);
    Time::setTimeScale(0.0f);
    seconds(1.9f);
    EXPECT_FALSE(offer->closeBtn->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(offer->closeBtn->activeSelf()) << "real time, while the game is paused";
    Time::setTimeScale(1.0f);

    // A video watched for another placement must neither pay out the offer nor close it.
    rewardVideo("newSource");
    EXPECT_EQ(current(), offer);
    rewardVideo("bonus");
    EXPECT_TRUE(offer->reward);
    auto* choice = dynamic_cast<DialogChooseSkill*>(current());
    ASSERT_NE(choice, nullptr);
    // The choice fills in its items as frames run, so they are read only after two.
    frames(2);
    std::vector<HandType> listed;
    // The order of the children matters: the position of ICE in this list later picks the item to
    // click.
    for (auto* item : choice->group->getComponentsInChildren<SkillItem>()) {
        listed.push_back(item->handType);
        EXPECT_EQ(item->shortcutImg->sprite,
                  "Hand/shortcutBonus/Skill-" + HandTypeName(item->handType));
        EXPECT_EQ(item->titleTxt->text, ComposeManager::Instance().getHandDesc(item->handType));
    }
    EXPECT_FALSE(listed.empty());
    EXPECT_LE(listed.size(), 3u);
    auto ice = std::find(listed.begin(), listed.end(), HandType::ICE);
    ASSERT_NE(ice, listed.end()) << "ICE is always among them";

    LevelManager& levels = LevelManager::Instance();
    // Values the click has to change, so that ICE and a count of 0 afterwards cannot be left over
    // from before.
    levels.handType = HandType::FIRE;
    levels.finishSmallLevelCount = 4;
    choice->group
        ->getComponentsInChildren<SkillItem>()[static_cast<std::size_t>(ice - listed.begin())]
        ->click();
    EXPECT_EQ(levels.handType, HandType::ICE);
    EXPECT_EQ(levels.finishSmallLevelCount, 0);
    EXPECT_TRUE(levels.theme == 1 || levels.theme == 2);
    // The click leads on to a scene change, which needs time to finish before the active scene is
    // read.
    seconds(2.0f);
    EXPECT_TRUE(engine.scenes().activeScene().name().starts_with("ABonus"));
}

// A video watched over the bonus offer covers it: the two seconds before its close button shows
// count only while the offer can be seen. An interstitial asked for meanwhile waits for the
// button, so that it never covers the offer while the way out is still to come.
TEST_F(GiftDialogsTest, TheOffersCloseButtonWaitsWhileAnAdCoversItAndSoDoesAnInterstitial) {
    PrefManager::setCurrentLevel(10);
    ASSERT_TRUE(readyRewardedVideo());
    AdsManager& ads = AdsManager::Instance();
    ads.levelTimes = 100;
    ads.loadInterstitial();
    ASSERT_TRUE(runUntil([&ads] { return ads.isInterstitialReady(); }));
    ASSERT_NE(openCompose(), nullptr);
    auto* offer = dynamic_cast<DialogBonus*>(current());
    ASSERT_NE(offer, nullptr);
    // The refusal together with the waiting flag means the ad is put off, not dropped.
    EXPECT_FALSE(ads.showInterstitial("level"));
    EXPECT_TRUE(ads.hasWaitingInterstitial());

    // The placement is not the offer's own, so the video covers the offer and leaves it open to be
    // tested.
    rewardVideo("newSource");
    ASSERT_EQ(current(), offer);
    EXPECT_FALSE(offer->closeBtn->activeSelf()) << "two seconds passed, all of them under the ad";
    // Uncovered time is still short of two seconds here; the next 0.5 s brings it to about 2.2 s.
    seconds(1.7f);
    EXPECT_FALSE(offer->closeBtn->activeSelf());
    EXPECT_FALSE(ads.isAdShowing()) << "the interstitial still waits";
    seconds(0.5f);
    EXPECT_TRUE(offer->closeBtn->activeSelf());
    frames(2);
    EXPECT_TRUE(ads.isAdShowing()) << "the interstitial once the button is there";
    EXPECT_FALSE(ads.hasWaitingInterstitial());
    // Lets the ad finish, so that the test does not end with one on screen.
    ASSERT_TRUE(runUntil([&ads] { return !ads.isAdShowing(); }));
}

TEST_F(GiftDialogsTest, DecliningTheBonusGoesOnToTheNewMaterial) {
    PrefManager::setCurrentLevel(10);
    RemoteConfig::Instance()->source_dialog = 1;
    // Every material is new.
    KeyValueStore::shared().setString("sourceShowed", "");
    ComposeController* compose = openCompose();
    ASSERT_NE(compose, nullptr);
    ASSERT_NE(dynamic_cast<DialogBonus*>(current()), nullptr);
    EXPECT_TRUE(compose->allSourceUI.empty()) << "the row waits for the offer";
    // A copy, so the later comparisons hold to the materials the scene opened with.
    const std::vector<HandSource> sources = compose->sources;
    ASSERT_FALSE(sources.empty());

    // The back press declines the offer; the introduction takes its place within a frame and needs
    // another to fill in its texts and picture.
    current()->OnBackPressed();
    frames(1);
    auto* introduction = dynamic_cast<DialogNewSource*>(current());
    ASSERT_NE(introduction, nullptr);
    frames(1);
    EXPECT_EQ(introduction->handSource, sources.front());
    EXPECT_EQ(introduction->shortcutImg->sprite,
              "SourceUI/icon-" + HandSourceName(sources.front()));
    EXPECT_EQ(introduction->sourceName->text,
              ComposeManager::Instance().getSourceDesc(sources.front()));
    // With the close button still hidden, the test goes on through the dialog's own video instead.
    EXPECT_FALSE(introduction->closeBtn->activeSelf());

    rewardVideo("newSource");
    frames(30);
    EXPECT_EQ(current(), nullptr);
    EXPECT_FALSE(compose->allSourceUI.empty()) << "the row comes after the introduction";
}

TEST_F(GiftDialogsTest, TheNewHandDialogIntroducesTheRunsHandAndRemembersIt) {
    ASSERT_NE(openCompose(), nullptr);
    LevelManager::Instance().handType = HandType::FIRE;
    // Makes sure the hand is not yet marked, otherwise the last check would prove nothing.
    ASSERT_FALSE(PrefManager::isHandDescShowed("FIRE"));
    DialogController::instance()->ShowDialog(DialogType::newHand, DialogShow::OVER_CURRENT, "");
    auto* dialog = dynamic_cast<DialogNewHand*>(current());
    ASSERT_NE(dialog, nullptr);
    // The texts and the picture are set when the dialog starts, so one frame has to run before
    // they are read.
    frames(1);
    const ComposeManager& compose = ComposeManager::Instance();
    EXPECT_EQ(dialog->titleTxt->text, compose.getHandDesc(HandType::FIRE));
    EXPECT_EQ(dialog->descTxt->text, compose.getHandDesc2(HandType::FIRE));
    EXPECT_EQ(dialog->handShortcutImg->sprite, "Hand/Shortcut/icon-FIRE");
    // Showing the dialog is enough to mark the hand as introduced; no button is pressed here.
    EXPECT_TRUE(PrefManager::isHandDescShowed("FIRE"));
}

}  // namespace
}  // namespace glintmoor
