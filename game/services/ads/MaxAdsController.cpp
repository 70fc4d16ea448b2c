/*
 * Keeps interstitials and rewarded videos loaded through the mediation SDK. Each format runs in a
 * loop: a load sets its loading flag, the SDK's answer clears it, a failure waits in a retry
 * timer, and the end of a showing starts the next load. The two formats share nothing but the
 * listener set, so a pause in one does not hold up the other. registerHandlers() ties the loop
 * together: its callbacks change only the atomic loading flags directly and post whatever touches
 * the plain retry flags and timers.
 */
#include "game/services/ads/MaxAdsController.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/platform/Settings.h"
#include "game/core/GameSession.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/NetworkReachability.h"

namespace glintmoor {
namespace {

// Runs on the main thread at the next frame, unless the controller has gone by then.
template <class F>
void onMain(MaxAdsController* self, F action) {
    Ref<MaxAdsController> ref(self);
    MainThreadDispatcher::instance().post([ref, action] {
        if (MaxAdsController* c = ref.get()) {
            action(*c);
        }
    });
}

// The message is taken by value and copied into the closure, because the posted action outlives
// the callback that built the string.
void logOnMain(Log::Level level, std::string message) {
    MainThreadDispatcher::instance().post([level, message] { Log::write(level, message); });
}

}  // namespace

MaxAdsController* MaxAdsController::existing() {
    return GameSession::findLive<MaxAdsController>();
}

MaxAdsController& MaxAdsController::instance() {
    if (existing() == nullptr) {
        GameObject* object = GameObject::create("MaxAdsController");
        Engine::current().scenes().dontDestroyOnLoad(*object);
        object->addComponent<MaxAdsController>();
    }
    MaxAdsController* live = GameSession::findLive<MaxAdsController>();
    assert(live != nullptr && "the MaxAdsController object must be active");
    return *live;
}

void MaxAdsController::awake() {
    GameSession::current().setLive(this);
    const Settings& s = Settings::instance();
    videoID = s.getString("ads.videoID");
    interstitialID = s.getString("ads.interstitialID");
    bannerID = s.getString("ads.bannerID");
    nativeID = s.getString("ads.nativeID");
    // Comes after the ids are read, since the handlers lead to loads that use them.
    registerHandlers();
}

void MaxAdsController::onDestroy() {
    // The handlers capture a plain this, so an empty set must replace them before the object goes.
    // Engine and SDK are looked up in a form that can yield null, as either may already be gone at
    // shutdown.
    if (Engine* engine = Engine::currentOrNull()) {
        if (auto* sdk = engine->findService<AdMediationSdk>()) {
            sdk->setListeners({});
        }
    }
    GameSession::clearLive(this);
}

bool MaxAdsController::showInterstitial() {
    if (!isInterstitialReady()) {
        return false;
    }
    AdMediationSdk::instance().showInterstitial(interstitialID);
    Log::warning("vrd max show interstitial  ");
    return true;
}

bool MaxAdsController::isInterstitialReady() {
    return AdMediationSdk::instance().isInterstitialReady(interstitialID);
}

void MaxAdsController::loadInterstitial() {
    if (isLoadingIntersitital) {
        Log::error("vrd max 插页请求id-" + interstitialID + "正在请求，该请求跳过");
        return;
    }
    // The pending timer will call this function itself, so a request during the pause is dropped
    // and not queued.
    if (isInRetryInterstitial) {
        return;
    }
    // Without a network no request is made. The retry timer comes back here after 11 s, and this
    // repeats until the network is reachable.
    if (!NetworkReachability::instance().isReachable()) {
        retryLoadInterstitial();
        return;
    }
    // Set before the SDK call, because the answer comes on another thread and may be quick. Set
    // afterwards, it could overwrite the cleared flag, and every later load would be skipped as
    // still in flight.
    isLoadingIntersitital = true;
    Log::warning("vrd max start load interstitial  ");
    AdMediationSdk::instance().loadInterstitial(interstitialID);
}

bool MaxAdsController::isRewardVideoReady() {
    return AdMediationSdk::instance().isRewardedAdReady(videoID);
}

bool MaxAdsController::showRewardVideo() {
    if (!isRewardVideoReady()) {
        return false;
    }
    AdMediationSdk::instance().showRewardedAd(videoID);
    return true;
}

void MaxAdsController::loadRewardedVideo() {
    // The same gates as for interstitials, with flags of their own.
    if (isLoadingRewardVideo || isInRetryRewardVideo) {
        return;
    }
    if (!NetworkReachability::instance().isReachable()) {
        retryLoadRewardVideo();
        return;
    }
    isLoadingRewardVideo = true;
    Log::warning("vrd max start load rewardVideo  ");
    AdMediationSdk::instance().loadRewardedAd(videoID);
}

void MaxAdsController::showBanner() {
    // The banner is created once. AdsManager::check() asks for it on each run, and the repeated
    // calls end here.
    if (isBannerInited) {
        return;
    }
    AdMediationSdk& sdk = AdMediationSdk::instance();
    sdk.createBanner(bannerID);
    sdk.setBannerBackgroundColor(bannerID, 0x000000ffu);
    sdk.showBanner(bannerID);
    isBannerInited = true;
}

void MaxAdsController::removeBanner() {
    AdMediationSdk::instance().hideBanner(bannerID);
}

void MaxAdsController::retryLoadInterstitial() {
    isInRetryInterstitial = true;
    // Cancelling the earlier timer keeps at most one retry pending for this format.
    retryInterstitial_.cancel();
    retryInterstitial_ = attachTimer(
        retryTimeInterval,
        [this] {
            // The flag has to fall before the load, which would otherwise return at its own retry
            // check. A load that failed at 50 s is thus tried again at 61 s.
            isInRetryInterstitial = false;
            loadInterstitial();
        },
        nullptr, false, true);
}

void MaxAdsController::retryLoadRewardVideo() {
    isInRetryRewardVideo = true;
    retryRewardVideo_.cancel();
    retryRewardVideo_ = attachTimer(
        retryTimeInterval,
        [this] {
            // Cleared first for the same reason as in the interstitial retry.
            isInRetryRewardVideo = false;
            loadRewardedVideo();
        },
        nullptr, false, true);
}

void MaxAdsController::registerHandlers() {
    using L = Log::Level;
    AdMediationSdk::Listeners l;
    l.interstitialLoaded = [this](const std::string& id) {
        isLoadingIntersitital = false;
        logOnMain(L::Warning, "vrd max interstitial loaded:" + id);
    };
    l.interstitialLoadFailed = [this](const std::string& id, const std::string& error) {
        logOnMain(L::Error, "vrd max Interstitial(" + id + ") failed to load: " + error);
        isLoadingIntersitital = false;
        // The retry flag is a plain bool and the timer belongs to the main thread, so the pause is
        // started there.
        onMain(this, [](MaxAdsController& c) { c.retryLoadInterstitial(); });
    };
    l.interstitialDisplayed = [](const std::string& id) {
        logOnMain(L::Warning, "vrd max interstitial Displayed:" + id);
    };
    l.interstitialDisplayFailed = [this](const std::string& id, const std::string& /*error*/) {
        logOnMain(L::Warning, "vrd max interstitial FailedToDisplay:" + id);
        // The listeners hear of the failure before the next load is posted, and AdsManager
        // unfreezes the game on it.
        onInterstitialShowFailed.notify();
        onMain(this, [](MaxAdsController& c) { c.loadInterstitial(); });
    };
    l.interstitialClicked = [this](const std::string& id) {
        logOnMain(L::Error, "vrd max onInterstitialAdClick:" + id);
        onInterstitialClick.notify();
    };
    l.interstitialHidden = [this](const std::string& /*id*/) {
        onInterstitialClosed.notify();
        // A shown ad is used up, so the next one is requested as soon as this one is hidden.
        onMain(this, [](MaxAdsController& c) { c.loadInterstitial(); });
    };
    l.rewardedLoaded = [this](const std::string& id) {
        isLoadingRewardVideo = false;
        logOnMain(L::Error, "vrd max rewardVideo loaded:" + id);
        onRewardVideoLoaded.notify();
    };
    l.rewardedLoadFailed = [this](const std::string& id, const std::string& error) {
        logOnMain(L::Error, "vrd max rewardVideo(" + id + ") fail to load:" + error);
        isLoadingRewardVideo = false;
        onMain(this, [](MaxAdsController& c) { c.retryLoadRewardVideo(); });
    };
    l.rewardedDisplayed = [](const std::string& id) {
        logOnMain(L::Error, "vrd max rewardVideo Displayed:" + id);
    };
    l.rewardedDisplayFailed = [this](const std::string& id, const std::string& /*error*/) {
        logOnMain(L::Error, "vrd max rewardVideo FailedToDisplay:" + id);
        onRewardVideoShowFailed.notify();
        onMain(this, [](MaxAdsController& c) { c.loadRewardedVideo(); });
    };
    l.rewardedClicked = [this](const std::string& id) {
        logOnMain(L::Error, "vrd max rewardVideo Clicked:" + id);
        onRewardVideoClick.notify();
    };
    l.rewardedRevenuePaid = [](const std::string&) {};
    l.rewardedHidden = [this](const std::string& id) {
        logOnMain(L::Error, "vrd max rewardVideo closed:" + id);
        onRewardVideoClose.notify();
        onMain(this, [](MaxAdsController& c) { c.loadRewardedVideo(); });
    };
    l.rewardedRewardReceived = [this](const std::string& id) {
        logOnMain(L::Error, "vrd max rewardVideo reward:" + id);
        // Only passes the grant on. AdsManager decides when to pay, normally at the close reported
        // by rewardedHidden.
        onRewardVideoComplete.notify();
    };
    // The set is handed over once it is complete, so the SDK never works with a half-filled one.
    AdMediationSdk::instance().setListeners(std::move(l));
}

}  // namespace glintmoor
