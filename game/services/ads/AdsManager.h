#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/core/Timer.h"

namespace glintmoor {

class AdsControllerBase;

// The one place through which the game asks for ads: interstitials between levels under the
// remote pacing rules, rewarded videos whose outcome goes to the listeners by source string, the
// banner, and native ads (off by default). While an ad covers the screen the game's time is
// frozen and the music paused; both come back when the ad closes, when it fails to display, or,
// should the network never send the close, once the game has the screen back and the player
// touches it or a few seconds pass (ads.lostCloseSeconds), and at the latest after a time-out
// (ads.closeTimeoutSeconds), so the game is never left frozen. An interstitial waits while the
// next scene loads and while a dialog still hides its way out (Dialog::anyRevealing).
// A reward is paid once per showing and only after the close, also when the network sends it
// twice or just after the close.
class AdsManager : public Component {
public:
    // Creates the surviving "AdsManager" object on first use.
    static AdsManager& Instance();
    // The manager if it has been created, for code that must not create it (teardown).
    static AdsManager* existing();

    static constexpr int bannerAdaptHeight = 160;
    static constexpr const char* adsShowEvent2Key = "adsShowEvent2";

    // Told the source string when a rewarded video closes, rewarded or not.
    ListenerList<std::string> onRewardVideoClose;
    // Told the source string when a rewarded video closed after its reward was granted.
    ListenerList<std::string> onRewardVideoComplete;
    ListenerList<> onRewardVideoLoaded;
    ListenerList<> onInterstitialClose;
    ListenerList<> onNativeAdLoaded;

    // Real time since start when the last interstitial closed; 0 until then.
    float lastInterstitialShowTime = 0.0f;
    int levelTimes = 0;
    // Source string of the rewarded video now showing.
    std::string videoFrom;
    // The network has granted the reward of the video now showing; written on its thread.
    std::atomic<bool> rewarded = false;
    // The game time scale in force when the current ad was shown.
    float TimeScalePre = 1.0f;
    Ref<AdsControllerBase> adsController;
    // Ads shown since the last first-milestone event, this run.
    int showAdsCount = 0;

    void awake() override;
    void onDestroy() override;
    void update() override;

    // Makes the ads ready: loads what is missing and shows the banner where it may show.
    void check();

    bool isRewardVideoReady() const;
    void loadRewardVideo();
    // False, changing nothing, when no video can be shown; callers with a button then show
    // NoAdsTips.
    bool showRewardVideo(const std::string& from);
    bool isInterstitialReady() const;
    void loadInterstitial();
    // The manager decides itself, by the remote rules, whether one is shown; true when it was.
    // Asked while a scene loads or a dialog reveals, it waits for them and decides then (false
    // now); a further scene load drops it.
    bool showInterstitial(const std::string& from);
    // An interstitial is waiting for a scene load or a dialog's reveal.
    bool hasWaitingInterstitial() const { return !waitingFrom_.empty(); }
    void realShowInterstitial(const std::string& from);
    bool isbannerEnabled() const;
    void showBanner();
    void setBannerVisibility(bool visible);
    void removeBanner();
    int getBannerAdaptHeight() const { return bannerAdaptHeight; }
    bool isNativeAdReady() const;
    void loadNativeAd();
    void showNativeAd();
    void dismissNativeAd();

    // An interstitial or rewarded video covers the screen (the game is frozen for it).
    bool isAdShowing() const { return covering_ != Covering::None; }
    // Real seconds that ads have covered the screen since start, the one showing now included.
    float coveredSeconds() const;
    // Rewards told to the completion listeners since start.
    int rewardsPaid() const { return rewardsPaid_; }

    // The controller's notifications; they may arrive on any thread.
    void onInterstitialClose1();
    void onRewardVideoClose1();
    void onRewardVideoComplete1();
    void onRewardVideoLoaded1();
    void onInterstitialClick1() {}
    void onRewardVideoClick1() {}
    void onNativeAdsLoaded1();
    void onInterstitialShowFailed1();
    void onRewardVideoShowFailed1();

private:
    enum class Covering { None, Interstitial, Rewarded };

    void onShowAds();
    void cover(Covering what);
    void restore();
    // Ends the ad on screen as its close would (the reward it earned is paid).
    void endLostClose();
    void watchForLostClose();
    static bool mustWaitToCover();
    void endInterstitial(bool seen);
    void endRewardVideo(bool granted);
    void onRewardArrived();
    void pay(const std::string& from);
    // Posts to the main thread an action on this manager, dropped if it has gone by then.
    template <class F>
    void onMain(F action);

    Covering covering_ = Covering::None;
    Timer closeTimeout_;
    float coveredTotal_ = 0.0f;
    float coveredSince_ = 0.0f;
    // The ad's page has been on screen during this showing, when it left, and the touches
    // counted while it was up.
    bool pageSeen_ = false;
    float pageGoneAt_ = -1.0f;
    std::uint64_t touchesSeen_ = 0;
    // The interstitial waiting to be decided, and the scene loads after which it no longer is.
    std::string waitingFrom_;
    std::uint64_t waitingLoads_ = 0;
    // A rewarded video that closed before its reward: the reward may still follow for a moment.
    std::string lateRewardFrom_;
    float lateRewardUntil_ = 0.0f;
    int rewardsPaid_ = 0;
};

}  // namespace glintmoor
