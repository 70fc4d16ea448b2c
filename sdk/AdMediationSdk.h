#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/AdBehaviour.h"
#include "sdk/DeliveryThread.h"

namespace glintmoor {

// Stand-in of the ad-mediation SDK: interstitial, rewarded and banner ads by ad-unit id. Loads
// take a while and may not fill; a shown ad may fail to display, never send its close, send its
// reward twice or after its close (AdBehaviour). Like the real ones, its notifications come on a
// thread of its own: everything the SDK decides is decided on the main thread, in the frame's
// update step, and the notifications of that frame are handed to the delivery thread there; the
// delivery thread runs them while the frame goes on and is caught up before the frame renders.
// So a listener that touches the game from its notification races the frame for real, and
// whatever a listener posts to the main-thread dispatcher runs at the start of the next frame.
// Calls into the SDK are main thread only. A full-screen ad shows a placeholder with a countdown
// and a close button, the banner a strip at the bottom.
class AdMediationSdk : public EngineService {
public:
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace deliveryPlace{Engine::Hook::Render, 10, "AdDelivery"};
    // Its place in the frame (the comment above Engine::tick gives the order and why).
    static constexpr Engine::HookPlace updatePlace{Engine::Hook::Update, 10, "AdMediation"};
    static constexpr const char* kSdk = "adMediation";

    enum class Format { Interstitial, Rewarded, Banner };

    // Notifications, each told the ad-unit id (and the error, where there is one). They run on
    // the delivery thread.
    struct Listeners {
        std::function<void()> initialized;
        std::function<void(const std::string&)> interstitialLoaded;
        std::function<void(const std::string&, const std::string&)> interstitialLoadFailed;
        std::function<void(const std::string&)> interstitialDisplayed;
        std::function<void(const std::string&, const std::string&)> interstitialDisplayFailed;
        std::function<void(const std::string&)> interstitialClicked;
        std::function<void(const std::string&)> interstitialHidden;
        std::function<void(const std::string&)> rewardedLoaded;
        std::function<void(const std::string&, const std::string&)> rewardedLoadFailed;
        std::function<void(const std::string&)> rewardedDisplayed;
        std::function<void(const std::string&, const std::string&)> rewardedDisplayFailed;
        std::function<void(const std::string&)> rewardedClicked;
        std::function<void(const std::string&)> rewardedRevenuePaid;
        std::function<void(const std::string&)> rewardedHidden;
        std::function<void(const std::string&)> rewardedRewardReceived;
    };

    // What the placeholder and the driver show of the SDK, told on the main thread as it
    // happens: "shown", "closed" (with `notified` false when no close notification went out),
    // "rewarded" (one per reward notification), "displayFailed", "loaded", "noFill",
    // "bannerShown", "bannerHidden".
    struct Event {
        std::string what;
        Format format = Format::Interstitial;
        std::string adUnitId;
        bool notified = true;
    };
    using Observer = std::function<void(const Event&)>;

    // Counts since the SDK started, for the chaos runs.
    struct Stats {
        int loads = 0;
        int noFills = 0;
        int shows = 0;
        int displayFailures = 0;
        int neverClosed = 0;
        int doubleRewards = 0;
        int closesBeforeReward = 0;
        int closedEarly = 0;
        int rewardNotifications = 0;
    };

    // The ad on screen.
    struct Showing {
        Format format = Format::Interstitial;
        std::string adUnitId;
        double shownAt = 0.0;
        // When the close button shows and a rewarded ad earns its reward.
        double watchedAt = 0.0;
    };

    static AdMediationSdk& instance();

    AdMediationSdk();
    ~AdMediationSdk() override;
    AdMediationSdk(const AdMediationSdk&) = delete;
    AdMediationSdk& operator=(const AdMediationSdk&) = delete;

    // Replaces the behaviour read from the settings (tests); reseeds the draws.
    void setBehaviour(const AdBehaviour& behaviour);
    const AdBehaviour& behaviour() const { return behaviour_; }

    // Wait for notifications already handed over, so the old listeners are never called again.
    // setListeners keeps the initialised handler, which has its own setter.
    void setListeners(Listeners listeners);
    void setInitializedHandler(std::function<void()> handler);

    void setSdkKey(const std::string& key) { sdkKey_ = key; }
    void setUserId(const std::string& id) { userId_ = id; }
    const std::string& userId() const { return userId_; }
    // Reports itself initialised after AdBehaviour::initSeconds; loads before that fail.
    void initialize();
    bool isInitialized() const { return initialized_; }
    bool isInitializeCalled() const { return initializeCalled_; }

    void loadInterstitial(const std::string& adUnitId);
    bool isInterstitialReady(const std::string& adUnitId) const;
    void showInterstitial(const std::string& adUnitId);
    void loadRewardedAd(const std::string& adUnitId);
    bool isRewardedAdReady(const std::string& adUnitId) const;
    void showRewardedAd(const std::string& adUnitId);

    void createBanner(const std::string& adUnitId);
    void setBannerBackgroundColor(const std::string& adUnitId, std::uint32_t rgba);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    bool isBannerShowing() const { return bannerShowing_; }
    int bannersCreated() const { return bannersCreated_; }

    const std::optional<Showing>& showing() const { return showing_; }
    // The viewer presses the close button (before the countdown ends: no reward). False when no
    // ad is on screen.
    bool closeAd();

    std::size_t addObserver(Observer observer);
    void removeObserver(std::size_t id);
    const Stats& stats() const { return stats_; }

    // Frame steps (engine hooks); public for the tests' sake.
    void update();
    // Blocks until the delivery thread has run everything handed to it.
    void drain();

    static const char* formatName(Format format);

private:
    using Notification = std::function<void(const Listeners&)>;

    enum class Outcome { Normal, DisplayFail, NeverClose, DoubleReward, CloseBeforeReward };
    enum class UnitState { Idle, Loading, Ready };

    struct Unit {
        Format format = Format::Interstitial;
        UnitState state = UnitState::Idle;
        double loadDoneAt = 0.0;
        bool fills = true;
    };

    struct Current {
        Showing showing;
        Outcome outcome = Outcome::Normal;
        bool rewardSent = false;
    };

    double now() const;
    // The time `seconds` from now.
    double after(float seconds) const;
    void load(Format format, const std::string& adUnitId);
    bool isReady(const std::string& adUnitId) const;
    void show(Format format, const std::string& adUnitId);
    Outcome drawOutcome();
    void sendReward();
    void notify(Notification notification);
    void tell(Event event);
    void updateOverlay();

    AdBehaviour behaviour_;
    std::mt19937 random_;
    std::string sdkKey_;
    std::string userId_;
    bool initializeCalled_ = false;
    bool initialized_ = false;
    double initDoneAt_ = 0.0;
    std::map<std::string, Unit> units_;
    std::optional<Current> current_;
    std::optional<Showing> showing_;
    // Display failures of ads not ready, and the like, told at the next step.
    std::vector<std::pair<double, Notification>> delayed_;
    bool bannerCreated_ = false;
    bool bannerShowing_ = false;
    int bannersCreated_ = 0;
    std::string bannerId_;
    Stats stats_;
    std::vector<std::pair<std::size_t, Observer>> observers_;
    std::size_t nextObserverId_ = 1;

    // Notifications of this frame, handed to the delivery thread at the end of update().
    std::vector<Notification> outbox_;
    std::shared_ptr<const Listeners> listeners_ = std::make_shared<Listeners>();

    std::size_t updateHook_ = 0;
    std::size_t renderHook_ = 0;
    Ref<GameObject> overlay_;
    Ref<GameObject> banner_;
    // Last, so that it stops (running what is left) before anything above goes.
    DeliveryThread delivery_;
};

}  // namespace glintmoor
