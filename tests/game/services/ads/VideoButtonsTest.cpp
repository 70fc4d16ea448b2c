/*
 * Checks how the game's buttons and panels follow the state of the ad SDK: a button's waiting or
 * ready face, the source it passes on, the tip when no video is ready, the start of the SDKs, and
 * the room made for the banner. Tests build small objects, set their fields, and run a frame so
 * the components can set themselves up. From there, clicks go through the button to the ad
 * manager, and load, close and reward notifications come back over later frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/ads/BannerUIHelper.h"
#include "game/services/ads/MaxInitController.h"
#include "game/services/ads/NoAdsTips.h"
#include "game/services/ads/ZelkVideoBtn.h"
#include "game/ui/ButtonVideo.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AnalyticsLog.h"
#include "sdk/AttributionSdk.h"
#include "sdk/SocialSdk.h"
#include "tests/game/core/LevelTestSupport.h"
#include "tests/game/services/ads/AdsTestSupport.h"

namespace glintmoor {
namespace {

// Counts the rewards that reach it.
class CountingVideoButton : public ButtonVideo {
public:
    int rewards = 0;
    // Counts instead of paying, so a test can tell whether a reward reached this button and how
    // often.
    void onRewarded() override { ++rewards; }
};

class VideoButtonsTest : public LevelFixture {
protected:
    // Sets the timings but does not start the SDK, so tests begin with it uninitialised. They
    // start it through readyRewardedVideo() or through the init component.
    VideoButtonsTest() {
        AdBehaviour b;
        b.initSeconds = 0.2f;
        b.loadSeconds = 1.0f;
        b.autoCloseSeconds = 0.5f;
        AdMediationSdk::instance().setBehaviour(b);
    }

    template <class T>
    T* videoButton(const std::string& from) {
        // Button is added before T, and the source and both faces are filled in before the caller
        // runs a frame. The look helpers below read btn, loading and content, so use them after
        // that first frame.
        GameObject* object = GameObject::create("Video" + from);
        object->addComponent<Button>();
        T* button = object->addComponent<T>();
        button->VideoFrom = from;
        button->loading = GameObject::create("Loading", &object->transform());
        button->content = GameObject::create("Content", &object->transform());
        return button;
    }
    // Waiting and ready each demand all three signs: spinner, content and whether the button can
    // be pressed. A half-switched button satisfies neither helper, so it cannot pass for one or
    // the other.
    static bool waiting(const ButtonVideo& b) {
        return b.loading->activeSelf() && !b.content->activeSelf() && !b.btn->interactable;
    }
    static bool readyLook(const ButtonVideo& b) {
        return !b.loading->activeSelf() && b.content->activeSelf() && b.btn->interactable;
    }
};

TEST_F(VideoButtonsTest, AVideoButtonLooksAsTheSdkIsAndOnlyItsSourceIsRewarded) {
    auto* skip = videoButton<CountingVideoButton>("skip");
    auto* bonus = videoButton<CountingVideoButton>("bonus");
    frames(1);
    EXPECT_TRUE(waiting(*skip));
    skip->btn->click();
    EXPECT_FALSE(AdsManager::Instance().isAdShowing()) << "a waiting button ignores presses";

    // Returns as soon as the manager reports a ready video, with no frame run after that, so the
    // buttons have not heard of it yet.
    ASSERT_TRUE(readyRewardedVideo());
    EXPECT_TRUE(waiting(*skip)) << "the notification comes from the SDK's thread, a frame on";
    frames(1);
    EXPECT_TRUE(readyLook(*skip)) << "the load alone switches the face";
    EXPECT_TRUE(readyLook(*bonus));

    skip->btn->click();
    ASSERT_TRUE(AdsManager::Instance().isAdShowing());
    ASSERT_TRUE(runUntil([] { return !AdsManager::Instance().isAdShowing(); }));
    // There was one loaded video for both buttons and the show used it up, so bonus has to wait
    // too, although it was not the one pressed.
    EXPECT_TRUE(waiting(*skip)) << "after the close, both wait for the next video";
    EXPECT_TRUE(waiting(*bonus));
    EXPECT_EQ(skip->rewards, 1);
    EXPECT_EQ(bonus->rewards, 0);
    // The test asks for no load here; the next video has to be requested as a result of the close.
    ASSERT_TRUE(runUntil([&] { return readyLook(*bonus); })) << "the next one loads at once";

    // Switched off remotely: the wait is for good.
    RemoteConfig::Instance()->is_rewardvideo_open = 0;
    // A loaded video is at hand at this point, so the waiting face comes from the remote switch
    // and not from a missing ad.
    skip->updateStatus();
    EXPECT_TRUE(waiting(*skip));
}

TEST_F(VideoButtonsTest, TheAlwaysPressableButtonShowsTheTipWhenNoVideoIsReady) {
    GameObject* object = GameObject::create("Zelk");
    auto* button = object->addComponent<Button>();
    auto* zelk = object->addComponent<ZelkVideoBtn>();
    // The source is handed to the ad manager at the press, where the last check of this test finds
    // it again.
    zelk->videoFrom = "winUnlockMan3";
    frames(1);
    button->click();
    EXPECT_NE(NoAdsTips::current(), nullptr);
    EXPECT_FALSE(AdsManager::Instance().isAdShowing());

    ASSERT_TRUE(readyRewardedVideo());
    // The same button took the other path a moment ago; the choice between tip and video is made
    // at each press, not when the button is set up.
    button->click();
    EXPECT_TRUE(AdsManager::Instance().isAdShowing());
    EXPECT_EQ(AdsManager::Instance().videoFrom, "winUnlockMan3");
}

TEST_F(VideoButtonsTest, TheSdkStartsOnceWithAStableUserIdAndThenTheOtherSdks) {
    auto* init = GameObject::create("MaxInit")->addComponent<MaxInitController>();
    init->SdkKey = "key";
    frames(1);
    // One frame is enough for the component to choose and save the id, well before the 0.2 s start
    // of the SDK is over.
    const std::string id = AdMediationSdk::instance().userId();
    EXPECT_FALSE(id.empty());
    // Finding no character outside the digits means the whole id is numeric.
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(KeyValueStore::shared().getString(MaxInitController::userIdKey), id);
    // Asking again has to return the saved id rather than make a new one, so the user keeps it
    // between starts.
    EXPECT_EQ(MaxInitController::getUserID(), id);
    EXPECT_FALSE(AttributionSdk::instance().isStarted()) << "not before the SDK is ready";
    // Goes well past the 0.2 s start-up, so the SDKs that wait for it have had their turn.
    seconds(1.0f);
    EXPECT_TRUE(AdMediationSdk::instance().isInitialized());
    EXPECT_TRUE(AttributionSdk::instance().isStarted());
    int activations = 0;
    for (const auto& e : AnalyticsLog::instance().entries()) {
        activations += e.sdk == SocialSdk::kSdk && e.kind == "activateApp";
    }
    EXPECT_EQ(activations, 1);
}

TEST_F(VideoButtonsTest, ThePanelAboveTheBannerRisesByItsHeightOutsideTheLoadingScreen) {
    PrefManager::setCurrentLevel(3);
    GameObject* panel = GameObject::create("Panel");
    auto* rect = panel->addComponent<RectTransform>();
    // Both anchors and the pivot sit on the bottom edge, so anchoredPosition.y is the height of
    // the panel's lower edge and sizeDelta.y is its full height. The numbers below can then be
    // read directly.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 0.0f};
    rect->pivot = {0.5f, 0.0f};
    rect->sizeDelta = {0.0f, 300.0f};
    auto* helper = panel->addComponent<BannerUIHelper>();
    helper->bannerBG = GameObject::create("BannerBG");
    frames(1);
    EXPECT_EQ(rect->anchoredPosition.y, 160.0f);
    // The lower edge goes from 0 to 160 and the height from 300 to 140, so the upper edge stays at
    // 300: 160 + 140.
    EXPECT_EQ(rect->sizeDelta.y, 140.0f) << "the upper edge stays";
    EXPECT_TRUE(helper->bannerBG->activeSelf());
    // A second update must not add the banner height again, which would put the panel at 320 with
    // a height of -20.
    helper->updateStatus();
    EXPECT_EQ(rect->anchoredPosition.y, 160.0f) << "lifted once, not again";

    PrefManager::setCurrentLevel(0);
    // At level 0 there is no banner to make room for, so the lift is taken back and the background
    // hidden.
    helper->updateStatus();
    EXPECT_EQ(rect->anchoredPosition.y, 0.0f);
    EXPECT_FALSE(helper->bannerBG->activeSelf());
}

}  // namespace
}  // namespace glintmoor
