/*
 * Drives the ad manager against a simulated ad network whose timing and failures each test picks,
 * and checks what the game sees: which requests are accepted, when play freezes and resumes, and
 * which rewards are paid. The fixture starts the SDK and the music, then hooks two listeners that
 * write to one journal, so the order of close and reward can be compared as plain text. Waiting
 * means running frames, so durations are game frames rather than wall-clock time. Manager, SDK and
 * settings are shared instances, so a test sets the level, switches and timings it relies on
 * before asking for an ad.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "engine/ui/InputRouter.h"
#include "game/core/HelpManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SoundManager.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/MaxAdsController.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/AttributionSdk.h"
#include "sdk/NetworkReachability.h"
#include "tests/game/core/GameTestSupport.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

// The constructor body already uses behaviour and both listeners. That works because default
// member initialisers run before the body, whatever their position below it.
class AdsManagerTest : public LevelFixture {
protected:
    // Listens like a component: a method of its own object.
    struct Listener {
        std::vector<std::string>* journal;
        std::string label;
        void heard(const std::string& from) { journal->push_back(label + " " + from); }
        void listenTo(ListenerList<std::string>& list) {
            // The listener's own address is the owner key in the list, and the lambda reaches
            // label and journal through the same pointer. A Listener must therefore stay where it
            // is once it listens; a copy or a move would leave the list calling the old object.
            list.add(this, [this](const std::string& from) { heard(from); });
        }
    };

    AdsManagerTest() {
        // The behaviour goes in before initialize(), so the 0.2 s start-up already applies to the
        // wait below.
        sdk().setBehaviour(behaviour);
        sdk().setSdkKey("test-key");
        sdk().initialize();
        EXPECT_TRUE(runUntil([&] { return sdk().isInitialized(); }));
        engine.service<AudioMixer>();
        // Music has to be playing before any ad shows; otherwise the later musicPaused() checks
        // would say nothing about the ads.
        PrefManager::setBgMusiceEnable(true);
        SoundManager::Instance().playBg();
        EXPECT_TRUE(SoundManager::Instance().bgAudioSource->isPlaying());
        close.listenTo(ads().onRewardVideoClose);
        reward.listenTo(ads().onRewardVideoComplete);
    }

    static AdMediationSdk& sdk() { return AdMediationSdk::instance(); }
    static AdsManager& ads() { return AdsManager::Instance(); }
    static void seconds(float s) {
        // Sixty frames make a second, and adding 0.5 before the cast rounds to the nearest frame:
        // 0.1 s gives 6.5, cut to 6 frames, and 30.1 s gives 1806.
        Engine::current().runFrames(static_cast<int>(s * 60.0f + 0.5f));
    }
    static bool musicPaused() { return SoundManager::Instance().bgAudioSource->isPaused(); }

    void setBehaviour(const std::string& preset, float autoClose = 0.5f) {
        // Each call starts again from the fixture's behaviour, so presets used one after another
        // in a loop do not pile up. The ASSERT leaves just this helper: with an unknown preset the
        // test carries on with the previous behaviour, though marked as failed.
        AdBehaviour b = behaviour;
        ASSERT_TRUE(b.applyPreset(preset));
        b.autoCloseSeconds = autoClose;
        sdk().setBehaviour(b);
    }

    // Names come back in log order, so a test can compare sequences, or note the size before an
    // action and read what was added after it.
    std::vector<std::string> namedEntries(const std::string& sdkName) const {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsLog::instance().entries()) {
            if (e.sdk == sdkName) {
                names.push_back(e.name);
            }
        }
        return names;
    }

    // With these timings an ad left alone is watched for 5 s and closed half a second later, so it
    // ends about 5.5 s after the show. Tests choose waits on either side of the 5 s mark to earn
    // or miss the reward.
    AdBehaviour behaviour = [] {
        AdBehaviour b;
        b.initSeconds = 0.2f;
        b.loadSeconds = 1.0f;
        b.watchSeconds = 5.0f;
        b.autoCloseSeconds = 0.5f;
        return b;
    }();
    std::vector<std::string> journal;
    Listener close{&journal, "close"};
    Listener reward{&journal, "reward"};
};

TEST_F(AdsManagerTest, InterstitialsFollowTheLevelAndTheTimeSinceTheLastClose) {
    PrefManager::setCurrentLevel(1);
    EXPECT_FALSE(ads().showInterstitial("level")) << "level 1 shows none";
    // A refused show must not start a load as a side effect; the single load counted below comes
    // from the explicit call.
    EXPECT_EQ(sdk().stats().loads, 0);
    ads().loadInterstitial();
    EXPECT_EQ(sdk().stats().loads, 1) << "but level 1 loads one, ready for level 2";
    ASSERT_TRUE(runUntil([] { return ads().isInterstitialReady(); }));

    PrefManager::setCurrentLevel(2);
    // Checks the precondition of the next refusal: start-up and loading took a few seconds, so the
    // run is still inside its first 30 s. The interstitial is ready by now, which leaves time as
    // the reason for the refusal.
    EXPECT_LT(Time::realtimeSinceStartup(), 30.0f);
    EXPECT_FALSE(ads().showInterstitial("level")) << "not before 30 s of the run";
    seconds(30.1f - Time::realtimeSinceStartup());
    EXPECT_TRUE(ads().showInterstitial("level"));
    EXPECT_TRUE(ads().isAdShowing());
    // A showing ad freezes the game through the time scale, while realtimeSinceStartup() keeps
    // counting; the waits below depend on that.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(musicPaused());

    ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(musicPaused());
    const float closedAt = ads().lastInterstitialShowTime;
    // The show came at about 30.1 s and the ad takes about 5.5 s, so a time stamped at the close
    // is near 35.6. One stamped at the show would be near 30.1 and fail here.
    EXPECT_GT(closedAt, 35.0f) << "the pause runs from the close, not the show";
    ASSERT_TRUE(runUntil([] { return ads().isInterstitialReady(); })) << "the next one loads";
    // Loading the next ad took about 1 s, so 25 s more makes roughly 26 s since the close. The ad
    // is ready, so the refusal can come just from the 30 s rule.
    seconds(25.0f);
    EXPECT_FALSE(ads().showInterstitial("level")) << "within 30 s of the close";
    // Waits for what is left of the 30 s plus a tenth, measured from the recorded close, so it
    // does not matter how long the load took.
    seconds(closedAt + 30.0f - Time::realtimeSinceStartup() + 0.1f);
    EXPECT_TRUE(ads().showInterstitial("level"));

    std::vector<std::string> shown;
    for (const auto& e : AnalyticsLog::instance().entries()) {
        if (e.name == "AD_Show_Interstitial") {
            shown.push_back(e.parameters.value("source", ""));
        }
    }
    // Five shows were asked for and two accepted. Two entries mean that refused requests are not
    // reported as shown.
    EXPECT_EQ(shown, (std::vector<std::string>{"level", "level"}));
}

// Each way the network can tell a rewarded video's end: the reward is told once, after the
// close, with the video's source, and the game runs again.
TEST_F(AdsManagerTest, EachRewardIsToldOnceAndOnlyAfterTheClose) {
    // One network behaviour, whether the viewer leaves early, and the exact journal expected. A
    // list with two lines also means one paid reward, which the count check below uses.
    struct Case {
        const char* preset;
        bool closeEarly;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"normal", false, {"close skip", "reward skip"}},
        {"doubleReward", false, {"close skip", "reward skip"}},
        {"closeBeforeReward", false, {"close skip", "reward skip"}},
        {"neverClose", false, {"close skip", "reward skip"}},
        {"normal", true, {"close skip"}},
        {"failDisplay", false, {"close skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preset) + (c.closeEarly ? " closed early" : ""));
        // Bounds the neverClose case: without a close notification the manager needs another way
        // to end the ad, and 20 s is far inside the two minutes runUntil allows.
        Settings::instance().set("ads.closeTimeoutSeconds", 20.0f);
        // A negative auto-close leaves the close to the test, which calls closeAd() itself at a
        // chosen moment.
        setBehaviour(c.preset, -1.0f);
        journal.clear();
        ASSERT_TRUE(readyRewardedVideo());
        // The counter runs on across the cases, so each case compares the difference.
        const int paidBefore = ads().rewardsPaid();
        // Even failDisplay is accepted here: the failure arrives later as a notification, which is
        // why that case still hears a close but no reward.
        ASSERT_TRUE(ads().showRewardVideo("skip"));
        EXPECT_FALSE(ads().showRewardVideo("bonus")) << "one video at a time";
        // The video needs 5 s of watching: 2 s leaves it unearned, 6 s is past the end.
        seconds(c.closeEarly ? 2.0f : 6.0f);
        for (const std::string& line : journal) {
            // rfind with start position 0 can match just at the beginning, so this asks whether
            // the line starts with "reward".
            EXPECT_EQ(line.rfind("reward", 0), std::string::npos) << "paid while it shows";
        }
        sdk().closeAd();
        ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }));
        // Leaves time for late notifications, such as a second reward or one sent after the close,
        // so a double payment would show up in the journal and the counter.
        seconds(2.0f);
        EXPECT_EQ(journal, c.heard);
        EXPECT_EQ(ads().rewardsPaid() - paidBefore, c.heard.size() == 2 ? 1 : 0);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(musicPaused());
    }
}

TEST_F(AdsManagerTest, TheMilestonesGoOutOnTheThirdSixthAndFromTheFifthAd) {
    AttributionSdk::instance().start("apptoken1234");
    // The milestones depend on a saved count of shown ads, so it is set to zero to make the first
    // pass of the loop ad number one.
    KeyValueStore::shared().setInt(AdsManager::adsShowEvent2Key, 0);
    std::vector<std::string> afterEach;
    for (int ad = 1; ad <= 7; ++ad) {
        ASSERT_TRUE(readyRewardedVideo());
        // Remembers the log size so that just the entries added by this one show are collected.
        // They are read right after the call, before any frame runs, so the events have to go out
        // at the show and not at the close.
        std::size_t before = namedEntries("appAnalytics").size();
        ASSERT_TRUE(ads().showRewardVideo("bonus"));
        std::string sent;
        auto names = namedEntries("appAnalytics");
        for (std::size_t i = before; i < names.size(); ++i) {
            sent += names[i] + " ";
        }
        afterEach.push_back(sent);
        ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }));
    }
    // Index 0 is the first ad. The third and sixth send event_1, the fifth and later send event_2,
    // so the sixth sends both, event_1 first.
    EXPECT_EQ(afterEach, (std::vector<std::string>{"", "", "event_1 ", "", "event_2 ",
                                                   "event_1 event_2 ", "event_2 "}));
    EXPECT_EQ(KeyValueStore::shared().getInt(AdsManager::adsShowEvent2Key), 7);
    const std::string t1 = Settings::instance().getString("ads.attribution.event1Token");
    const std::string t2 = Settings::instance().getString("ads.attribution.event2Token");
    // The same five milestones appear here under their tokens: t1 for ad three, t2 for five, t1
    // and t2 for six, t2 for seven.
    EXPECT_EQ(namedEntries("attribution"), (std::vector<std::string>{"", t1, t2, t1, t2, t2}));
}

TEST_F(AdsManagerTest, LoadsAreRetriedAfterThePauseAndNeverTwoAtOnce) {
    setBehaviour("neverFill");
    LogCapture log;
    MaxAdsController& max = MaxAdsController::instance();
    PrefManager::setCurrentLevel(2);
    // Both calls go straight to the controller with no frame between them, so the second finds the
    // first still in flight and has to be skipped, with a log line to say so.
    max.loadInterstitial();
    max.loadInterstitial();
    EXPECT_EQ(sdk().stats().loads, 1);
    int skipped = 0;
    for (const auto& line : log.lines) {
        skipped += line.find("正在请求，该请求跳过") != std::string::npos;
    }
    EXPECT_EQ(skipped, 1);

    // A load takes 1 s to answer, so after 1.2 s the failure is in and about 0.2 s of the pause
    // has passed.
    seconds(1.2f);  // the load fails; the pause starts
    EXPECT_TRUE(max.isInRetryInterstitial);
    max.loadInterstitial();
    // This brings the clock to about 10.2 s after the failure, just short of the retry; the next
    // second takes it to about 11.2 s, just past it. The manual load in between is ignored as
    // well.
    seconds(10.0f);
    EXPECT_EQ(sdk().stats().loads, 1) << "nothing during the pause";
    seconds(1.0f);
    EXPECT_EQ(sdk().stats().loads, 2) << "retried 11 s of real time after the failure";

    // Frozen game time does not hold the retries up, and no network means no request at all.
    NetworkReachability::instance().setReachable(false);
    Time::setTimeScale(0.0f);
    const int loads = sdk().stats().loads;
    max.loadRewardedVideo();
    // Long enough for three pauses of 11 s. The rewarded video must stay in its retry state all
    // that time without sending a request.
    seconds(34.0f);
    EXPECT_EQ(sdk().stats().loads, loads);
    EXPECT_TRUE(max.isInRetryRewardVideo);
    NetworkReachability::instance().setReachable(true);
    // One full pause is enough for a waiting retry to come round. Interstitial and rewarded video
    // retry separately, so the count is compared with "greater" and not with an exact number.
    seconds(11.0f);
    EXPECT_GT(sdk().stats().loads, loads);
    Time::setTimeScale(1.0f);
}

TEST_F(AdsManagerTest, TheBannerIsCreatedOnceAndOnlyFromItsLevel) {
    PrefManager::setCurrentLevel(0);
    ads().check();
    EXPECT_EQ(sdk().bannersCreated(), 0) << "banner_show_level 2 starts it at level 1";
    PrefManager::setCurrentLevel(1);
    // check() is called repeatedly, with time between the calls for the banner to come up, to show
    // that later calls find the existing banner instead of creating another.
    for (int i = 0; i < 3; ++i) {
        ads().check();
        seconds(1.0f);
    }
    EXPECT_EQ(sdk().bannersCreated(), 1);
    EXPECT_TRUE(sdk().isBannerShowing());
    EXPECT_NE(GameObject::find("AdBanner"), nullptr);
    EXPECT_EQ(ads().getBannerAdaptHeight(), 160);
}

TEST_F(AdsManagerTest, SwitchedOffAdsNeitherLoadNorShow) {
    // A video is ready before the switch is turned, so the refusals below come from the switch and
    // not from a missing ad.
    ASSERT_TRUE(readyRewardedVideo());
    HelpManager::adsEnabled() = false;
    EXPECT_FALSE(ads().isRewardVideoReady());
    EXPECT_FALSE(ads().showRewardVideo("skip"));
    PrefManager::setCurrentLevel(5);
    // Level 5 and more than 30 s of run time meet the level and time rules for interstitials.
    seconds(31.0f);
    EXPECT_FALSE(ads().showInterstitial("level"));
    // The general switch goes back on so that the remote one is tested alone.
    HelpManager::adsEnabled() = true;
    RemoteConfig::Instance()->is_rewardvideo_open = 0;
    EXPECT_FALSE(ads().showRewardVideo("skip"));
    EXPECT_FALSE(ads().isAdShowing());
    // A refused show must leave the game running; freezing it without an ad would leave nothing to
    // unfreeze it.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The viewer closes an ad whose network never sends the close: the game has the screen back, so
// it goes on at the player's first touch, or a few seconds later without one, long before the
// time-out; touches on the ad's own page while it shows change nothing.
TEST_F(AdsManagerTest, AnAdThatNeverSendsItsCloseEndsAtTheNextTouchOrSoonAfterItLeaves) {
    engine.service<InputRouter>();
    // Each pass lasts about 11 s at most, so an end seen below cannot be the work of the 90 s
    // time-out.
    Settings::instance().set("ads.closeTimeoutSeconds", 90.0f);
    for (const bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touched" : "untouched");
        setBehaviour("neverClose", -1.0f);
        journal.clear();
        ASSERT_TRUE(readyRewardedVideo());
        ASSERT_TRUE(ads().showRewardVideo("skip"));
        seconds(1.0f);
        Input::queuePointerDown({200.0f, 400.0f});
        Input::queuePointerUp({200.0f, 400.0f});
        // Together with the second before the touch this makes 6.5 s, past the 5 s of watching, so
        // the reward is earned before the page goes away.
        seconds(5.5f);
        EXPECT_TRUE(ads().isAdShowing()) << "a touch on the ad's page is the ad's";
        ASSERT_TRUE(sdk().closeAd());
        seconds(1.0f);
        EXPECT_TRUE(ads().isAdShowing()) << "the close may still be on its way";
        // The page left one second ago, so this is the moment it left; the 3 s of the untouched
        // case are measured from there.
        const float gone = Time::realtimeSinceStartup() - 1.0f;
        if (touch) {
            Input::queuePointerDown({200.0f, 400.0f});
            Input::queuePointerUp({200.0f, 400.0f});
            seconds(0.1f);
            EXPECT_FALSE(ads().isAdShowing());
        } else {
            // A limit of 600 frames is 10 s, which fails the test long before the time-out could
            // end the ad.
            ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }, 60 * 10));
            EXPECT_NEAR(Time::realtimeSinceStartup() - gone, 3.0f, 0.1f);
        }
        EXPECT_EQ(journal, (std::vector<std::string>{"close skip", "reward skip"}))
            << "watched to the end: paid";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(musicPaused());
    }
}

// An interstitial asked for while the next scene loads waits for it, and one asked for before a
// further load is dropped rather than shown in the wrong place.
TEST_F(AdsManagerTest, AnInterstitialWaitsForTheSceneBeingLoaded) {
    PrefManager::setCurrentLevel(2);
    // The run is just a few seconds old here, well short of the 30 s the first test waits for, and
    // the interstitial still has to go through with levelTimes at 100.
    ads().levelTimes = 100;
    ads().loadInterstitial();
    ASSERT_TRUE(runUntil([] { return ads().isInterstitialReady(); }));
    const std::uint64_t loads = engine.scenes().loadCount();
    engine.scenes().loadScene("Sandbox");
    // False here means "not now": the request is kept, as hasWaitingInterstitial() shows, and no
    // ad covers the scene that is about to go.
    EXPECT_FALSE(ads().showInterstitial("level"));
    EXPECT_FALSE(ads().isAdShowing());
    EXPECT_TRUE(ads().hasWaitingInterstitial());
    // Ten frames are enough for the scene to finish and the kept request to be shown without a
    // second call.
    ASSERT_TRUE(runUntil([] { return ads().isAdShowing(); }, 10));
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1) << "shown once the scene is there";
    EXPECT_EQ(engine.scenes().activeScene().name(), "Sandbox");
    ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }));
}

// A seeded mix of every failure over a few hundred requests: whatever the network does, the game
// ends up running, with music, and paid exactly the rewards it granted.
TEST_F(AdsManagerTest, AChaosRunLeavesTheGamePlayableAndPaysWhatItGranted) {
    AdBehaviour chaos = behaviour;
    chaos.fillRate = 0.7f;
    chaos.displayFailRate = 0.1f;
    chaos.neverCloseRate = 0.1f;
    chaos.doubleRewardRate = 0.1f;
    chaos.closeBeforeRewardRate = 0.1f;
    // Fixed seeds here and for the player below make a failing run repeatable on the same build.
    chaos.seed = 20261224;
    sdk().setBehaviour(chaos);
    Settings::instance().set("ads.closeTimeoutSeconds", 15.0f);
    PrefManager::setCurrentLevel(3);

    struct Payer {
        int coins = 0;
        // The conditional binds looser than the comparison and is evaluated before the addition,
        // so "skincoin" adds 300 and another source adds 0.
        void paid(const std::string& from) { coins += from == "skincoin" ? 300 : 0; }
    } payer;
    ads().onRewardVideoComplete.add(&payer,
                                    [&payer](const std::string& from) { payer.paid(from); });

    std::mt19937 player(7);
    int requests = 0;
    int shown = 0;
    for (int round = 0; round < 300; ++round) {
        ads().check();
        seconds(std::uniform_real_distribution<float>(0.5f, 12.0f)(player));
        ++requests;
        // Two requests in three are for rewarded videos. The early-close draw below happens just
        // when an ad was shown, so a change in which requests succeed also shifts the later random
        // choices.
        bool rewardedAd = player() % 3 != 0;
        bool ok = rewardedAd ? ads().showRewardVideo("skincoin") : ads().showInterstitial("level");
        shown += ok;
        // Some viewers close early.
        if (ok && player() % 5 == 0) {
            // One second is well short of the 5 s of watching, so these showings earn nothing.
            seconds(1.0f);
            sdk().closeAd();
        }
        // 1800 frames are 30 s, twice the 15 s time-out, so even an ad whose close is never sent
        // has to end within the limit.
        ASSERT_TRUE(runUntil([] { return !ads().isAdShowing(); }, 60 * 30)) << round;
    }
    seconds(5.0f);
    const AdMediationSdk::Stats& s = sdk().stats();
    // These lower bounds prove that the run really met each kind of failure; without them the
    // checks that follow could pass on a run where nothing went wrong.
    EXPECT_GT(shown, 100);
    EXPECT_GT(s.displayFailures, 5);
    EXPECT_GT(s.neverClosed, 5);
    EXPECT_GT(s.doubleRewards, 5);
    EXPECT_GT(s.closesBeforeReward, 5);
    EXPECT_GT(s.noFills, 5);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(musicPaused());
    EXPECT_FALSE(ads().isAdShowing());
    EXPECT_EQ(GameObject::find("AdPlaceholder"), nullptr);
    // Paid once per rewarded showing that earned it, however many notifications it sent.
    const int earned = s.rewardNotifications - s.doubleRewards;
    EXPECT_EQ(ads().rewardsPaid(), earned);
    EXPECT_EQ(payer.coins, 300 * earned);
    std::printf(
        "chaos: %d requests, %d shown, %d loads, %d no fills, %d display failures, %d never "
        "closed, %d double rewards, %d closes before the reward, %d closed early, %d reward "
        "notifications, %d rewards paid\n",
        requests, s.shows, s.loads, s.noFills, s.displayFailures, s.neverClosed, s.doubleRewards,
        s.closesBeforeReward, s.closedEarly, s.rewardNotifications, ads().rewardsPaid());
    // The lambda refers to the local payer, while the ad manager outlives this test, so the
    // listener has to go before payer does.
    ads().onRewardVideoComplete.removeOwner(&payer);
}

}  // namespace
}  // namespace glintmoor
