/*
 * Drives each full-screen ad through one state, covering_. A show request passes the remote
 * switches, cover() freezes the game and sets covering_, and the controller puts the ad up. The
 * close or failure notification is then posted by onMain() to endInterstitial() or
 * endRewardVideo(), which clear covering_, tell the listeners and call restore(). If no close
 * comes, update() or the timer started in cover() reaches the same two functions through
 * endLostClose(). Whichever comes first clears covering_, and a later one that finds it cleared is
 * ignored. Banner and native calls only pass their switches and go on to the controller.
 */
#include "game/services/ads/AdsManager.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "game/core/GameSession.h"
#include "game/core/HelpManager.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/core/SoundManager.h"
#include "game/services/ads/AdsControllerBase.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "sdk/AdPlaceholder.h"
#include "sdk/AppAnalyticsSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/ProgressionAnalyticsSdk.h"

namespace glintmoor {
namespace {

float settingSeconds(const char* key, float fallback) {
    return Settings::instance().getFloat(key, fallback);
}

}  // namespace

AdsManager* AdsManager::existing() {
    return GameSession::findLive<AdsManager>();
}

AdsManager& AdsManager::Instance() {
    if (existing() == nullptr) {
        // awake() makes the new component the live one with setLive(), and the lookup below relies
        // on that having happened.
        GameObject* object = GameObject::create("AdsManager");
        Engine::current().scenes().dontDestroyOnLoad(*object);
        object->addComponent<AdsManager>();
    }
    AdsManager* live = GameSession::findLive<AdsManager>();
    assert(live != nullptr && "the AdsManager object must be active");
    return *live;
}

template <class F>
void AdsManager::onMain(F action) {
    // The action receives the manager as an argument instead of capturing this, because the
    // manager may be destroyed between the post and the run. Ref is resolved only when the action
    // runs, and a null result drops it.
    Ref<AdsManager> self(this);
    MainThreadDispatcher::instance().post([self, action] {
        if (AdsManager* ads = self.get()) {
            action(*ads);
        }
    });
}

void AdsManager::awake() {
    GameSession::current().setLive(this);
    AdsControllerBase& c = AdsControllerBase::getAdsController();
    adsController = &c;
    // Each subscription carries this as its owner, which is the key onDestroy() uses to take it
    // out again. A list added here needs its removeOwner() there, or its lambda would keep a
    // dangling this.
    c.onInterstitialClosed.add(this, [this] { onInterstitialClose1(); });
    c.onRewardVideoClose.add(this, [this] { onRewardVideoClose1(); });
    c.onRewardVideoComplete.add(this, [this] { onRewardVideoComplete1(); });
    c.onRewardVideoLoaded.add(this, [this] { onRewardVideoLoaded1(); });
    c.onInterstitialClick.add(this, [this] { onInterstitialClick1(); });
    c.onRewardVideoClick.add(this, [this] { onRewardVideoClick1(); });
    c.onNativeAdLoaded.add(this, [this] { onNativeAdsLoaded1(); });
    c.onInterstitialShowFailed.add(this, [this] { onInterstitialShowFailed1(); });
    c.onRewardVideoShowFailed.add(this, [this] { onRewardVideoShowFailed1(); });
}

void AdsManager::onDestroy() {
    // The controller is held by Ref and may be gone before the manager, in which case there are no
    // lists left to leave.
    if (AdsControllerBase* c = adsController.get()) {
        c->onInterstitialClosed.removeOwner(this);
        c->onRewardVideoClose.removeOwner(this);
        c->onRewardVideoComplete.removeOwner(this);
        c->onRewardVideoLoaded.removeOwner(this);
        c->onInterstitialClick.removeOwner(this);
        c->onRewardVideoClick.removeOwner(this);
        c->onNativeAdLoaded.removeOwner(this);
        c->onInterstitialShowFailed.removeOwner(this);
        c->onRewardVideoShowFailed.removeOwner(this);
    }
    GameSession::clearLive(this);
}

void AdsManager::check() {
    // Not ready can also mean switched off. The load functions test the switch again, so nothing
    // is requested in that case.
    if (!isRewardVideoReady()) {
        loadRewardVideo();
    }
    if (!isInterstitialReady()) {
        loadInterstitial();
    }
    if (!isNativeAdReady()) {
        loadNativeAd();
    }
    showBanner();
}

bool AdsManager::isRewardVideoReady() const {
    AdsControllerBase* c = adsController.get();
    return RemoteConfig::Instance()->is_rewardvideo_open != 0 && HelpManager::adsEnabled() &&
           c != nullptr && c->isRewardVideoReady();
}

void AdsManager::loadRewardVideo() {
    if (RemoteConfig::Instance()->is_rewardvideo_open != 0 && HelpManager::adsEnabled() &&
        !isRewardVideoReady()) {
        adsController->loadRewardedVideo();
    }
}

bool AdsManager::showRewardVideo(const std::string& from) {
    if (!isRewardVideoReady()) {
        return false;
    }
    if (isAdShowing()) {
        // A second freeze would record the frozen scale as the one to restore.
        Log::error("vrd AdsManager.showRewardVideo(" + from + "): an ad is already showing");
        return false;
    }
    SoundManager::Instance().pauseBg();
    // The three reward fields are set before the video starts, since its notifications read or
    // write them. Clearing lateRewardFrom_ closes the late window of the previous video, so from
    // here a reward can only be paid at this video's close.
    videoFrom = from;
    rewarded = false;
    lateRewardFrom_.clear();
    cover(Covering::Rewarded);
    adsController->showRewardVideo();
    onShowAds();
    ProgressionAnalyticsSdk::instance().addAdEvent(
        ProgressionAnalyticsSdk::AdAction::Show, ProgressionAnalyticsSdk::AdType::RewardedVideo,
        Settings::instance().getString("ads.networkLabel", "MOORADS"), from);
    AnalyticsImp::LogAppEvent("AD_Show_RewardVideo", AnalyticsImp::Parameters{{"source", from}});
    return true;
}

bool AdsManager::isInterstitialReady() const {
    AdsControllerBase* c = adsController.get();
    return HelpManager::adsEnabled() && RemoteConfig::Instance()->is_interstitial_open != 0 &&
           c != nullptr && c->isInterstitialReady();
}

void AdsManager::loadInterstitial() {
    auto config = RemoteConfig::Instance();
    if (config->is_interstitial_open == 0 || !HelpManager::adsEnabled() || isInterstitialReady()) {
        return;
    }
    // Loading opens one level earlier than showing, so that an ad can be ready in time. With
    // interstitial_level_show at 5, loading starts at level 4, while showInterstitial() refuses
    // until level 5.
    if (PrefManager::getCurrentLevel() < config->interstitial_level_show - 1) {
        Log::error("vrd 未达到关卡要求，不加载插页");
        return;
    }
    adsController->loadInterstitial();
}

namespace {

// A scene cover still moving means a load is under way behind it.
bool coverAnimating() {
    // Either cover manager may be absent, and an absent one counts as still.
    SceneAnimCoverManager* cover = SceneAnimCoverManager::Instance();
    SceneAnimCoverManager2* cover2 = SceneAnimCoverManager2::Instance();
    return (cover != nullptr && cover->isAnimating) || (cover2 != nullptr && cover2->isAnimating);
}

}  // namespace

bool AdsManager::mustWaitToCover() {
    // anyRevealing may be unset, so it is tested before it is called.
    const auto& revealing = GameSession::current().dialogs.anyRevealing;
    return Engine::current().scenes().hasPendingLoad() || coverAnimating() ||
           (revealing && revealing());
}

void AdsManager::update() {
    // While an ad is up only its end is watched for. A waiting interstitial is looked at again
    // once covering_ is None.
    if (covering_ != Covering::None) {
        watchForLostClose();
        return;
    }
    if (waitingFrom_.empty()) {
        return;
    }
    // waitingLoads_ is the highest load count at which the request still stands. Passing it means
    // the player has moved on to another scene than the one the ad was meant for.
    if (Engine::current().scenes().loadCount() > waitingLoads_) {
        Log::error("vrd AdsManager: the interstitial for " + waitingFrom_ +
                   " waited past the next scene; dropped");
        waitingFrom_.clear();
    } else if (!mustWaitToCover()) {
        // The name is moved to a local and the field emptied first, so hasWaitingInterstitial() is
        // already false while the ad is being shown. The explicit clear is needed because a
        // moved-from string has no guaranteed content. The request then goes through every check
        // again, so it may still be refused by level or pacing.
        const std::string from = std::move(waitingFrom_);
        waitingFrom_.clear();
        showInterstitial(from);
    }
}

bool AdsManager::showInterstitial(const std::string& from) {
    Log::error("vrd AdsManager.showInterstitial(" + from + ")");
    if (mustWaitToCover()) {
        // An ad over a scene that is loading would freeze its first frames behind the cover, and
        // one over a revealing dialog would let the dialog's way out appear unseen.
        SceneManager& scenes = Engine::current().scenes();
        const bool loading = scenes.hasPendingLoad() || coverAnimating();
        // There is a single slot, so a newer request replaces an older one. Empty means nothing is
        // waiting, so a request with an empty source string is not kept.
        waitingFrom_ = from;
        // A load already under way is allowed to finish, hence the extra one. With a count of 4
        // and a load pending the limit is 5: the ad may show at 5 and is dropped at 6. With only a
        // dialog revealing the limit stays 4, and the next load drops it.
        waitingLoads_ = scenes.loadCount() + (loading ? 1 : 0);
        return false;
    }
    auto config = RemoteConfig::Instance();
    if (config->is_interstitial_open == 0 || !HelpManager::adsEnabled()) {
        return false;
    }
    if (PrefManager::getCurrentLevel() < config->interstitial_level_show) {
        return false;
    }
    // Either condition opens the gate. With a time interval of 60 and a level interval of 3, a
    // request 20 s after the last close passes only if levelTimes has reached 3. Before the first
    // close the time runs from the start of the game, since lastInterstitialShowTime is 0.
    float elapsed = Time::realtimeSinceStartup() - lastInterstitialShowTime;
    bool gateOpen = elapsed >= config->interstitial_time_interval ||
                    levelTimes >= config->interstitial_level_interval;
    if (!gateOpen || isAdShowing()) {
        return false;
    }
    if (adsController->isInterstitialReady()) {
        realShowInterstitial(from);
        return true;
    }
    // Nothing is shown this time. The load only prepares for a later request, which has to pass
    // the checks again.
    loadInterstitial();
    return false;
}

void AdsManager::realShowInterstitial(const std::string& from) {
    // The level half of the pacing restarts at the showing, the time half at the close in
    // endInterstitial().
    levelTimes = 0;
    SoundManager::Instance().pauseBg();
    // covering_ has to be set before the controller is asked, because endInterstitial() ignores a
    // close that finds no interstitial on screen.
    cover(Covering::Interstitial);
    onShowAds();
    adsController->showInterstitial();
    ProgressionAnalyticsSdk::instance().addAdEvent(
        ProgressionAnalyticsSdk::AdAction::Show, ProgressionAnalyticsSdk::AdType::Interstitial,
        Settings::instance().getString("ads.networkLabel", "MOORADS"), "Interstitial");
    AnalyticsImp::LogAppEvent("AD_Show_Interstitial", AnalyticsImp::Parameters{{"source", from}});
}

bool AdsManager::isbannerEnabled() const {
    auto config = RemoteConfig::Instance();
    // As with interstitials, the banner is allowed one level before the configured number: a
    // banner_show_level of 3 lets it show from level 2.
    return config->is_banner_open != 0 && HelpManager::adsEnabled() &&
           PrefManager::getCurrentLevel() >= config->banner_show_level - 1;
}

void AdsManager::showBanner() {
    if (isbannerEnabled()) {
        adsController->showBanner();
    }
}

void AdsManager::setBannerVisibility(bool visible) {
    if (isbannerEnabled()) {
        adsController->setBannerVisibility(visible);
    }
}

void AdsManager::removeBanner() {
    if (isbannerEnabled()) {
        adsController->removeBanner();
    }
}

bool AdsManager::isNativeAdReady() const {
    AdsControllerBase* c = adsController.get();
    return RemoteConfig::Instance()->is_native_open != 0 && c != nullptr && c->isNativeAdReady();
}

void AdsManager::loadNativeAd() {
    if (RemoteConfig::Instance()->is_native_open != 0) {
        adsController->loadNativeAd();
    }
}

void AdsManager::showNativeAd() {
    if (RemoteConfig::Instance()->is_native_open != 0) {
        adsController->showNativeAd();
    }
}

void AdsManager::dismissNativeAd() {
    if (RemoteConfig::Instance()->is_native_open != 0) {
        adsController->dismissNativeAd();
    }
}

void AdsManager::onShowAds() {
    auto config = RemoteConfig::Instance();
    const Settings& settings = Settings::instance();
    showAdsCount += 1;
    // This count starts over at each event, so with ads_show_event_count at 5 the fifth and the
    // tenth ad of a run send event_1. The count below is read from the key-value store instead and
    // carries on across runs.
    if (showAdsCount >= config->ads_show_event_count) {
        showAdsCount = 0;
        AttributionSdk::instance().trackEvent(settings.getString("ads.attribution.event1Token"));
        AppAnalyticsSdk::instance().logEvent("event_1");
    }
    KeyValueStore& store = KeyValueStore::shared();
    int shown = store.getInt(adsShowEvent2Key, 0) + 1;
    store.setInt(adsShowEvent2Key, shown);
    if (shown >= config->ads_show_event2_count) {
        AttributionSdk::instance().trackEvent(settings.getString("ads.attribution.event2Token"));
        AppAnalyticsSdk::instance().logEvent("event_2");
    }
}

float AdsManager::coveredSeconds() const {
    // coveredTotal_ holds finished showings only, as restore() adds each one when it ends. With 30
    // s stored and an ad that has been up for 12 s the result is 42.
    return coveredTotal_ + (isAdShowing() ? Time::realtimeSinceStartup() - coveredSince_ : 0.0f);
}

void AdsManager::endLostClose() {
    if (covering_ == Covering::Interstitial) {
        // An interstitial whose close got lost still counts as seen, so the pacing starts from
        // here.
        endInterstitial(true);
    } else if (covering_ == Covering::Rewarded) {
        // Taking the flag with exchange leaves it false, so the same grant cannot be used a second
        // time by a close that comes later.
        endRewardVideo(rewarded.exchange(false));
    }
}

void AdsManager::watchForLostClose() {
    // The game gets the screen back when an ad ends; the close the network owes may still be on
    // its way, so a few seconds are left for it, unless the player touches the game first.
    const std::uint64_t touches = Input::pointerDowns();
    // While the page is up its touches are taken over every frame, so taps on the ad do not count
    // as touches of the game. A page that comes back also resets pageGoneAt_.
    if (AdPlaceholder::fullScreenShowing()) {
        pageSeen_ = true;
        pageGoneAt_ = -1.0f;
        touchesSeen_ = touches;
        return;
    }
    // The page may need some frames to appear after the show call. Until it has been seen once,
    // its absence says nothing, and only the timer from cover() can end the showing.
    if (!pageSeen_) {
        return;
    }
    const float now = Time::realtimeSinceStartup();
    if (pageGoneAt_ < 0.0f) {
        pageGoneAt_ = now;
    }
    // With the default of 3 s, a page gone at 100 s ends the showing at 103 s, or at the first
    // touch before that.
    if (touches != touchesSeen_) {
        Log::error("vrd the player touched the game and the ad sent no close; the game goes on");
        endLostClose();
    } else if (now - pageGoneAt_ >= settingSeconds("ads.lostCloseSeconds", 3.0f)) {
        Log::error("vrd the ad left the screen and sent no close; the game goes on");
        endLostClose();
    }
}

void AdsManager::cover(Covering what) {
    covering_ = what;
    coveredSince_ = Time::realtimeSinceStartup();
    pageSeen_ = false;
    pageGoneAt_ = -1.0f;
    touchesSeen_ = Input::pointerDowns();
    // The scale must be read before it is set to 0, since restore() puts back exactly this value.
    // That is why both show paths refuse while isAdShowing() is true.
    TimeScalePre = Time::timeScale();
    Time::setTimeScale(0.0f);
    closeTimeout_.cancel();
    // Real time, since game time is what the ad stopped.
    closeTimeout_ = attachTimer(
        settingSeconds("ads.closeTimeoutSeconds", 90.0f),
        [this] {
            Log::error("vrd ad close never came; the game goes on");
            endLostClose();
        },
        nullptr, false, true);
}

void AdsManager::restore() {
    closeTimeout_.cancel();
    coveredTotal_ += Time::realtimeSinceStartup() - coveredSince_;
    SoundManager::Instance().resumeBg();
    Time::setTimeScale(TimeScalePre);
}

void AdsManager::endInterstitial(bool seen) {
    if (covering_ != Covering::Interstitial) {
        Log::warning("vrd interstitial notification for no interstitial on screen; ignored");
        return;
    }
    // Cleared before anything else, so a second close or a failure for the same showing stops at
    // the check above.
    covering_ = Covering::None;
    onInterstitialClose.notify();
    restore();
    // The pacing runs from the close; an ad that never showed leaves it as it was.
    if (seen) {
        lastInterstitialShowTime = Time::realtimeSinceStartup();
    }
}

void AdsManager::endRewardVideo(bool granted) {
    if (covering_ != Covering::Rewarded) {
        Log::warning("vrd rewarded video notification for no video on screen; ignored");
        return;
    }
    covering_ = Covering::None;
    // A copy, because the payment and the late window below must name this video even if a
    // listener changes videoFrom.
    std::string from = videoFrom;
    onRewardVideoClose.notify(from);
    restore();
    if (granted) {
        pay(from);
    } else {
        // The close came without a reward, which may still be on its way. With the default, a
        // video closed at 200 s can be paid until 203 s, by onRewardArrived().
        lateRewardFrom_ = from;
        lateRewardUntil_ =
            Time::realtimeSinceStartup() + settingSeconds("ads.lateRewardSeconds", 3.0f);
    }
}

void AdsManager::onRewardArrived() {
    if (covering_ == Covering::Rewarded) {
        return;  // paid at the close
    }
    if (!lateRewardFrom_.empty() && Time::realtimeSinceStartup() <= lateRewardUntil_ &&
        rewarded.exchange(false)) {
        std::string from = lateRewardFrom_;
        // Emptied before paying, so another reward for the same video finds no open window and is
        // discarded.
        lateRewardFrom_.clear();
        pay(from);
        return;
    }
    // A second reward of a video already paid, or one for no video at all.
    rewarded = false;
}

void AdsManager::pay(const std::string& from) {
    // Raised before the listeners run, so one that reads rewardsPaid() finds this reward included.
    ++rewardsPaid_;
    if (!onRewardVideoComplete.empty()) {
        onRewardVideoComplete.notify(from);
    }
}

void AdsManager::onInterstitialClose1() {
    onMain([](AdsManager& ads) { ads.endInterstitial(true); });
}

void AdsManager::onRewardVideoComplete1() {
    // Set at once, not in the posted action, so a close that follows right behind it already finds
    // the grant. onRewardArrived() then sees the video still covering and leaves the payment to
    // the close.
    rewarded = true;
    onMain([](AdsManager& ads) { ads.onRewardArrived(); });
}

void AdsManager::onRewardVideoClose1() {
    // The grant is taken at the moment of the close, not when the action runs. A reward that
    // arrives between the two stays in rewarded, and onRewardArrived() pays it through the late
    // window.
    bool granted = rewarded.exchange(false);
    onMain([granted](AdsManager& ads) { ads.endRewardVideo(granted); });
}

void AdsManager::onRewardVideoLoaded1() {
    onMain([](AdsManager& ads) {
        if (!ads.onRewardVideoLoaded.empty()) {
            ads.onRewardVideoLoaded.notify();
        }
    });
}

void AdsManager::onNativeAdsLoaded1() {
    onNativeAdLoaded.notify();
}

void AdsManager::onInterstitialShowFailed1() {
    // False keeps lastInterstitialShowTime unchanged, as the player saw no ad.
    onMain([](AdsManager& ads) { ads.endInterstitial(false); });
}

void AdsManager::onRewardVideoShowFailed1() {
    onMain([](AdsManager& ads) { ads.endRewardVideo(false); });
}

}  // namespace glintmoor
