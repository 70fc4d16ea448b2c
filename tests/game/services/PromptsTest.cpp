/*
 * Tests what the game puts in front of the player or reports around leaving and returning:
 * reminders, the rating gate, the store review, the upgrade dialog and the pause events. Focus
 * changes are fed in through Application, and the results are read from the SDK side or from the
 * captured log. Time stands still unless a test moves the clock, so due times can be compared
 * exactly. Work spread over frames, such as the review and the closing of a dialog, needs frames
 * to be run before its result is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/UrlOpener.h"
#include "game/core/PrefManager.h"
#include "game/core/Util.h"
#include "game/services/analytics/EventAnalyticsLifecycle.h"
#include "game/services/prompts/AppStoreRate.h"
#include "game/services/prompts/GPReview.h"
#include "game/services/prompts/LocalNotificationManager.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogUpgradeClient.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/EventAnalyticsSdk.h"
#include "sdk/LocalNotifications.h"
#include "sdk/StoreReview.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ServicesTestSupport.h"

namespace glintmoor {
namespace {

// Used with an offset of 0 in the fixture, which makes local and UTC time the same here.
constexpr double kStart = 1798761600.0;

class PromptsTest : public LevelFixture {
protected:
    // The focus state belongs to Application and not to the fixture, so it is reset on both sides
    // of a test; otherwise one test's last focus change would carry over into the next.
    PromptsTest() { Application::reset(); }
    ~PromptsTest() override { Application::reset(); }

    LocalNotificationManager& reminders() {
        GameObject* object = GameObject::create("Reminders");
        return *object->addComponent<LocalNotificationManager>();
    }
    // Moves the clock, as the time away from the game does.
    void away(double seconds) { Clock::advanceVirtual(seconds); }

    VirtualClock clock{kStart, 0};
    LogCapture log;
};

// The departures are at 0 s and at 1800 + 1200 = 3000 s. A reminder left over from the first would
// show up as a second entry or as a time 3000 s too early.
TEST_F(PromptsTest, LeavingTwiceWithinAnHourLeavesOneReminderADayAfterTheSecond) {
    PrefManager::setNotificationEnable(true);
    reminders();
    Application::setFocus(true);
    Application::setFocus(false);
    away(1800);
    Application::setFocus(true);
    EXPECT_TRUE(LocalNotifications::pending().empty()) << "coming back clears it";
    away(1200);
    Application::setFocus(false);
    // Taken with no clock movement since the focus was lost, so it is the very instant the
    // reminder was counted from.
    const std::int64_t secondDeparture = static_cast<std::int64_t>(Clock::nowLocalSeconds() * 1000);

    std::vector<LocalNotifications::Notification> pending = LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    const LocalNotifications::Notification& n = pending[0];
    EXPECT_EQ(n.id, 1);
    EXPECT_EQ(n.fireAtMs, secondDeparture + 86'400'000);
    EXPECT_EQ(n.title, "Glintmoor");
    EXPECT_FALSE(n.message.empty());
    EXPECT_EQ(n.backgroundArgb, 0xFF000000u);
    EXPECT_TRUE(n.sound && n.vibrate && n.lights);
    EXPECT_EQ(n.channel, "default");

    // A day later it has shown; returning clears it too.
    away(86400);
    // The clock now stands exactly on fireAtMs, so a reminder counts as shown from that instant
    // on, not only after it.
    EXPECT_TRUE(LocalNotifications::pending().empty());
    EXPECT_EQ(LocalNotifications::shown().size(), 1u);
    Application::setFocus(true);
    EXPECT_TRUE(LocalNotifications::shown().empty());
}

TEST_F(PromptsTest, WithoutConsentNothingIsScheduledAndTurningItOffCancels) {
    PrefManager::setNotificationEnable(false);
    LocalNotificationManager& manager = reminders();
    Application::setFocus(false);
    EXPECT_TRUE(LocalNotifications::pending().empty());

    PrefManager::setNotificationEnable(true);
    // Called directly, without a focus change. The preference stays on for the second call too, so
    // it is the argument false that cancels.
    manager.UpdateNoficication(true);
    EXPECT_EQ(LocalNotifications::pending().size(), 1u);
    manager.UpdateNoficication(false);
    EXPECT_TRUE(LocalNotifications::pending().empty());
    EXPECT_EQ(LocalNotificationManager::Instance(), &manager);
}

TEST_F(PromptsTest, TheRatingGateOpensAFullDayAfterTheLastPrompt) {
    EXPECT_TRUE(AppStoreRate::isTimeValid()) << "never shown";
    AppStoreRate::setLastShowTime();
    // An exact comparison works because the clock has not moved since the time was stored.
    EXPECT_EQ(AppStoreRate::getLastShowTime(), Util::GetCurrentTime());
    // One second short of 86400 keeps the gate shut and the next second opens it, so the limit
    // itself already counts as a full day.
    away(86399);
    EXPECT_FALSE(AppStoreRate::isTimeValid());
    away(1);
    EXPECT_TRUE(AppStoreRate::isTimeValid());
}

TEST_F(PromptsTest, TheReviewRunsBothStepsAndLogsTheFirstError) {
    // A null `logged` means that no review error may appear at all. `launched` is 1 only when
    // neither step fails: an error in the request ends the review before the launch, and an error
    // in the launch is not counted as launched.
    struct Case {
        const char* requestError;
        const char* launchError;
        const char* logged;
        int launched;
    };
    for (const Case& c :
         {Case{"", "", nullptr, 1},
          Case{"PLAY_STORE_NOT_FOUND", "", "vrd GP review error:PLAY_STORE_NOT_FOUND", 0},
          Case{"", "INTERNAL_ERROR", "vrd GP review error:INTERNAL_ERROR", 0}}) {
        SCOPED_TRACE(std::string(c.requestError) + c.launchError);
        // Both variables last until the end of the pass, so they are still set while the frames
        // below run the two steps.
        ScopedEnv request("GLINTMOOR_REVIEW_REQUESTERROR", c.requestError);
        ScopedEnv launch("GLINTMOOR_REVIEW_LAUNCHERROR", c.launchError);
        // Drops the lines of the previous case, whose error would otherwise break or satisfy this
        // one's check.
        log.lines.clear();
        // The count runs on over the cases, so only the difference belongs to this one.
        const int before = StoreReview::launchedCount();
        GPReview::show();
        frames(6);
        EXPECT_EQ(StoreReview::launchedCount() - before, c.launched);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << log.joined();
        } else {
            EXPECT_FALSE(log.contains("vrd GP review error")) << log.joined();
        }
    }
    int reviews = 0;
    // Adds 1 for a matching name and 0 otherwise; three cases give three objects.
    engine.forEachObject([&](GameObject& g) { reviews += g.name() == "GPReview"; });
    EXPECT_EQ(reviews, 3) << "each show makes its own object, which stays";
}

TEST_F(PromptsTest, AForcedUpgradeHasNoTopCloseAndSkippingStillEndsIt) {
    GameObject* controllerObject = Resources::instantiate("Dialogs/DialogController");
    ASSERT_NE(controllerObject, nullptr);
    for (bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        auto* dialog = static_cast<DialogUpgradeClient*>(
            DialogController::instance()->GetDialog(DialogType::UpgradeClient, "test"));
        ASSERT_NE(dialog, nullptr);
        dialog->url = "https://www.glintmoor.example/download";
        dialog->forceUpgrade = forced;
        int finished = 0;
        dialog->onFinish = [&finished] { ++finished; };
        DialogController::instance()->ShowDialog(dialog, DialogShow::STACK);
        // The close button is looked at only after the dialog has had frames to set itself up from
        // forceUpgrade, which must therefore be set before ShowDialog.
        frames(2);
        ASSERT_TRUE(dialog->topClose);
        EXPECT_EQ(dialog->topClose->activeSelf(), !forced);

        UrlOpener::clearOpened();
        dialog->onClick();
        EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{dialog->url});
        EXPECT_FALSE(dialog->isDestroying()) << "the dialog stays up";

        // Turns false once the dialog is destroyed, which the raw pointer could not tell. The
        // pointer must not be used after the wait below.
        Ref<DialogUpgradeClient> ref(dialog);
        // Runs onFinish within the call, forced or not, while the closing itself takes some
        // frames.
        dialog->noUpgrade();
        EXPECT_EQ(finished, 1);
        seconds(0.5f);
        EXPECT_FALSE(ref) << "closed";
    }
}

TEST_F(PromptsTest, TheEventAnalyticsHearOfPausesResumesAndTheEnd) {
    // Reads the log afresh when called and keeps only the lifecycle entries, in the order they
    // were sent.
    auto lifecycle = [] {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsLog::instance().entries()) {
            if (e.sdk == EventAnalyticsSdk::kSdk && e.kind == "lifecycle") {
                names.push_back(e.name);
            }
        }
        return names;
    };
    GameObject* object = GameObject::create("Lifecycle");
    object->addComponent<EventAnalyticsLifecycle>();
    Application::setFocus(false);
    Application::setFocus(true);
    Application::setFocus(false);
    Object::destroy(object);
    // Gives the destruction a frame to go through, since the last entry comes from the component's
    // end and not from a focus change.
    frames(1);
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"pause", "resume", "pause", "killProcess"}));
}

}  // namespace
}  // namespace glintmoor
