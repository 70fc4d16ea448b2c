/*
 * Runs the ad SDK through whole rewarded-ad cycles under a headless count of engine frames and
 * compares the notifications it sends, in order, with a script. Each run needs a journal, then an
 * Engine, then behaviour and listeners set before initialize; loading and showing follow, with
 * frames in between for the SDK to act. Both tests use the shared SDK instance and expect its
 * counters to start afresh with their own Engine.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "sdk/AdMediationSdk.h"

namespace glintmoor {
namespace {

// Writes down every notification, and whether it came on the main thread.
struct SdkJournal {
    // Guards heard and onMainThread, since notifications arrive from another thread.
    std::mutex mutex;
    std::vector<std::string> heard;
    // Sticky: a single notification on the main thread sets it for the rest of the run.
    bool onMainThread = false;
    // Taken when the journal is constructed, so construct it on the test's own thread.
    std::thread::id main = std::this_thread::get_id();

    void note(const std::string& what) {
        std::lock_guard lock(mutex);
        heard.push_back(what);
        onMainThread = onMainThread || std::this_thread::get_id() == main;
    }

    // The callbacks capture this, so the journal must outlive their use. The tests declare it
    // before the Engine, and it is therefore destroyed after it.
    AdMediationSdk::Listeners listeners() {
        AdMediationSdk::Listeners l;
        l.rewardedLoaded = [this](const std::string&) { note("loaded"); };
        l.rewardedLoadFailed = [this](const std::string&, const std::string&) { note("noFill"); };
        l.rewardedDisplayed = [this](const std::string&) { note("displayed"); };
        l.rewardedDisplayFailed = [this](const std::string&, const std::string&) {
            note("displayFailed");
        };
        l.rewardedHidden = [this](const std::string&) { note("hidden"); };
        l.rewardedRewardReceived = [this](const std::string&) { note("reward"); };
        return l;
    }
};

TEST(AdMediationSdkTest, EachBehaviourSendsItsNotificationsFromItsOwnThread) {
    struct Case {
        const char* preset;
        std::vector<std::string> heard;
    };
    // With neverFill the show request still gets an answer, displayFailed, though no ad was
    // loaded. With closeBeforeReward the reward arrives after hidden, so a listener cannot treat
    // hidden as the end.
    const Case cases[] = {
        {"normal", {"loaded", "displayed", "reward", "hidden"}},
        {"neverFill", {"noFill", "displayFailed"}},
        {"failDisplay", {"loaded", "displayFailed"}},
        {"neverClose", {"loaded", "displayed", "reward"}},
        {"doubleReward", {"loaded", "displayed", "reward", "reward", "hidden"}},
        {"closeBeforeReward", {"loaded", "displayed", "hidden", "reward"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        SdkJournal journal;
        Engine engine;
        AdMediationSdk& sdk = AdMediationSdk::instance();
        AdBehaviour b;
        ASSERT_TRUE(b.applyPreset(c.preset));
        sdk.setBehaviour(b);
        sdk.setListeners(journal.listeners());
        sdk.setSdkKey("key");
        sdk.initialize();
        engine.runFrames(60);
        ASSERT_TRUE(sdk.isInitialized());

        sdk.loadRewardedAd("unit");
        sdk.loadRewardedAd("unit");
        EXPECT_EQ(sdk.stats().loads, 1) << "a load in flight is not asked twice";
        EXPECT_FALSE(sdk.isRewardedAdReady("unit"));
        engine.runFrames(120);
        sdk.showRewardedAd("unit");
        const bool shown = sdk.showing().has_value();
        // The placeholder object must exist exactly when an ad is showing, which also covers the
        // presets where the display fails.
        EXPECT_EQ(shown, GameObject::find("AdPlaceholder") != nullptr);
        engine.runFrames(60 * 7);
        // This holds for neverClose too: the ad is gone from the screen, and only the hidden
        // notification is withheld.
        EXPECT_FALSE(sdk.showing()) << "the viewer has closed it";
        EXPECT_EQ(GameObject::find("AdPlaceholder"), nullptr);
        EXPECT_EQ(journal.heard, c.heard);
        EXPECT_FALSE(journal.onMainThread);
    }
}

TEST(AdMediationSdkTest, AnAdClosedBeforeItsEndEarnsNothingAndTheBannerIsMadeOnce) {
    SdkJournal journal;
    Engine engine;
    AdMediationSdk& sdk = AdMediationSdk::instance();
    AdBehaviour b;
    // A negative value turns the automatic close off: the ad is still up after 60 * 20 = 1200
    // frames.
    b.autoCloseSeconds = -1.0f;
    sdk.setBehaviour(b);
    sdk.setListeners(journal.listeners());
    sdk.initialize();
    engine.runFrames(150);
    sdk.loadRewardedAd("unit");
    engine.runFrames(120);
    sdk.showRewardedAd("unit");
    engine.runFrames(60 * 20);
    ASSERT_TRUE(sdk.showing()) << "nobody pressed the close";
    // The reward is sent while the ad is still open; hidden follows only after closeAd.
    EXPECT_EQ(journal.heard.back(), "reward");
    EXPECT_TRUE(sdk.closeAd());
    // Nothing is showing any more, so a second close reports false.
    EXPECT_FALSE(sdk.closeAd());

    sdk.loadRewardedAd("unit");
    engine.runFrames(120);
    sdk.showRewardedAd("unit");
    // Only 60 frames of viewing this time, too few for the reward, so the log goes from displayed
    // straight to hidden.
    engine.runFrames(60);
    EXPECT_TRUE(sdk.closeAd());
    // The hidden notification needs a little time to arrive after the close.
    engine.runFrames(2);
    EXPECT_EQ(journal.heard, (std::vector<std::string>{"loaded", "displayed", "reward", "hidden",
                                                       "loaded", "displayed", "hidden"}));
    // The first ad was closed after its reward and does not count; only the second does.
    EXPECT_EQ(sdk.stats().closedEarly, 1);

    sdk.createBanner("banner");
    sdk.createBanner("banner");
    sdk.showBanner("banner");
    // A repeated create for the same unit makes no second banner.
    EXPECT_EQ(sdk.bannersCreated(), 1);
    EXPECT_TRUE(sdk.isBannerShowing());
    sdk.hideBanner("banner");
    EXPECT_FALSE(sdk.isBannerShowing());
}

}  // namespace
}  // namespace glintmoor
