/*
 * Simulates an ad network: loads, shows and closes ads on timers and reports what happens in two
 * ways. Observers are called at once through tell, while listeners get notifications that collect
 * in outbox_ and are handed to delivery_ at the end of update. The per-frame update moves
 * everything on: start-up, then loads, delayed failures, the reward and closing of the current ad,
 * and last the hand-over. An ad unit has to be loaded and become ready before it can be shown, and
 * one full-screen ad shows at a time.
 */
#include "sdk/AdMediationSdk.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ticks.h"
#include "sdk/AdPlaceholder.h"

namespace glintmoor {

AdMediationSdk& AdMediationSdk::instance() {
    return Engine::current().service<AdMediationSdk>();
}

// The random generator is seeded from the behaviour just read, so behaviour_ has to be initialised
// before random_.
AdMediationSdk::AdMediationSdk()
    : behaviour_(AdBehaviour::fromSettings()), random_(behaviour_.seed) {
    Engine& engine = Engine::current();
    updateHook_ = engine.addHook(updatePlace, [this](float) { update(); });
    // Caught up before rendering: the frame never ends with a notification half told.
    renderHook_ = engine.addHook(deliveryPlace, [this](float) { drain(); });
}

// Both hooks capture this and must not outlive it. At shutdown the engine may already be gone, and
// then there is nothing to unhook.
AdMediationSdk::~AdMediationSdk() {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->removeHook(updateHook_);
        engine->removeHook(renderHook_);
    }
}

// Reseeding restarts the random sequence, so equal settings followed by equal calls draw the same
// results. Loads already under way keep the end time and fill result they were given.
void AdMediationSdk::setBehaviour(const AdBehaviour& behaviour) {
    behaviour_ = behaviour;
    random_.seed(behaviour_.seed);
}

// Batches already handed over finish with the old listeners first. The initialized handler is set
// separately, so it is carried over from the old set whatever the caller passed in.
void AdMediationSdk::setListeners(Listeners listeners) {
    drain();
    listeners.initialized = listeners_->initialized;
    listeners_ = std::make_shared<const Listeners>(std::move(listeners));
}

void AdMediationSdk::setInitializedHandler(std::function<void()> handler) {
    drain();
    // The shared set is const and may still be held by tasks, so a changed copy replaces it
    // instead of an edit in place.
    Listeners listeners = *listeners_;
    listeners.initialized = std::move(handler);
    listeners_ = std::make_shared<const Listeners>(std::move(listeners));
}

double AdMediationSdk::now() const {
    // In double from the tick count: the float seconds lose a frame's worth within hours.
    return Ticks::toSeconds(Engine::current().realtimeTicks());
}

double AdMediationSdk::after(float seconds) const {
    // On the tick grid, like now(), so a delay of whole frames ends on its frame, not one late.
    return Ticks::toSeconds(Engine::current().realtimeTicks() + Ticks::fromSeconds(seconds));
}

// Only starts the timer; update sets initialized_ once the time has come. A missing key is logged
// but does not stop the start-up.
void AdMediationSdk::initialize() {
    if (initializeCalled_) {
        Log::warning("ads sdk: initialize called again; ignored");
        return;
    }
    if (sdkKey_.empty()) {
        Log::error("ads sdk: initialised without an SDK key");
    }
    initializeCalled_ = true;
    initDoneAt_ = after(behaviour_.initSeconds);
}

void AdMediationSdk::loadInterstitial(const std::string& adUnitId) {
    load(Format::Interstitial, adUnitId);
}

void AdMediationSdk::loadRewardedAd(const std::string& adUnitId) {
    load(Format::Rewarded, adUnitId);
}

bool AdMediationSdk::isInterstitialReady(const std::string& adUnitId) const {
    return isReady(adUnitId);
}

bool AdMediationSdk::isRewardedAdReady(const std::string& adUnitId) const {
    return isReady(adUnitId);
}

void AdMediationSdk::showInterstitial(const std::string& adUnitId) {
    show(Format::Interstitial, adUnitId);
}

void AdMediationSdk::showRewardedAd(const std::string& adUnitId) {
    show(Format::Rewarded, adUnitId);
}

bool AdMediationSdk::isReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.state == UnitState::Ready;
}

// Starts the timer for one ad unit; update announces the result when it runs out. A unit that is
// loading or ready is left as it is, so repeated calls do not restart the wait.
void AdMediationSdk::load(Format format, const std::string& adUnitId) {
    Unit& unit = units_[adUnitId];
    unit.format = format;
    if (unit.state == UnitState::Loading) {
        Log::warning("ads sdk: " + adUnitId + " is already loading");
        return;
    }
    if (unit.state == UnitState::Ready) {
        return;
    }
    ++stats_.loads;
    unit.state = UnitState::Loading;
    unit.loadDoneAt = after(behaviour_.loadSeconds);
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    // Whether the load will fill is settled here, not when it ends, so a load begun before
    // start-up has finished fails even if start-up completes meanwhile. In that case no random
    // number is drawn either.
    unit.fills = initialized_ && draw(random_) < behaviour_.fillRate;
    if (!initializeCalled_) {
        unit.fills = false;
    }
}

// One roll picks at most one failure by walking through the rates as adjoining bands. With rates
// 0.1, 0.2, 0.3 and 0, a roll of 0.25 misses the first band, drops to 0.15 and falls in the
// second, giving NeverClose. If the rates add up to more than 1, the later ones lose part of their
// share.
AdMediationSdk::Outcome AdMediationSdk::drawOutcome() {
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    float roll = draw(random_);
    const std::pair<float, Outcome> table[] = {
        {behaviour_.displayFailRate, Outcome::DisplayFail},
        {behaviour_.neverCloseRate, Outcome::NeverClose},
        {behaviour_.doubleRewardRate, Outcome::DoubleReward},
        {behaviour_.closeBeforeRewardRate, Outcome::CloseBeforeReward},
    };
    for (const auto& [rate, outcome] : table) {
        if (roll < rate) {
            return outcome;
        }
        roll -= rate;
    }
    return Outcome::Normal;
}

// Shows a ready ad, or reports why it can't. Refused calls count as display failures but not as
// shows.
void AdMediationSdk::show(Format format, const std::string& adUnitId) {
    const bool rewarded = format == Format::Rewarded;
    auto displayFailed = [this, rewarded, adUnitId](const std::string& error) {
        ++stats_.displayFailures;
        tell({"displayFailed", rewarded ? Format::Rewarded : Format::Interstitial, adUnitId});
        // Observers hear of the failure now, but listeners only after update has moved the entry
        // from delayed_ to the outbox. The id and error are captured by value because the lambda
        // runs after this call has returned.
        delayed_.emplace_back(now(), [rewarded, adUnitId, error](const Listeners& l) {
            auto& handler = rewarded ? l.rewardedDisplayFailed : l.interstitialDisplayFailed;
            if (handler) {
                handler(adUnitId, error);
            }
        });
    };
    if (current_) {
        displayFailed("another ad is showing");
        return;
    }
    if (!isReady(adUnitId)) {
        displayFailed("the ad is not ready");
        return;
    }
    ++stats_.shows;
    // The loaded ad is used up even if displaying it fails below, so the unit needs a new load
    // before the next show.
    units_[adUnitId].state = UnitState::Idle;
    Outcome outcome = drawOutcome();
    if (outcome == Outcome::DisplayFail) {
        displayFailed("the ad could not be displayed");
        return;
    }
    Current c;
    c.showing = {format, adUnitId, now(), after(behaviour_.watchSeconds)};
    c.outcome = outcome;
    // The ad is recorded as current before anyone is told, so an observer that asks or closes it
    // at once finds it in place.
    current_ = c;
    showing_ = c.showing;
    notify([rewarded, adUnitId](const Listeners& l) {
        auto& handler = rewarded ? l.rewardedDisplayed : l.interstitialDisplayed;
        if (handler) {
            handler(adUnitId);
        }
    });
    tell({"shown", format, adUnitId});
    updateOverlay();
}

// Needs a current ad. It is marked as rewarded before the notifications go out, so later updates
// don't send the reward again; DoubleReward queues the same notification twice on purpose.
void AdMediationSdk::sendReward() {
    Current& c = *current_;
    c.rewardSent = true;
    const int times = c.outcome == Outcome::DoubleReward ? 2 : 1;
    if (times == 2) {
        ++stats_.doubleRewards;
    }
    std::string id = c.showing.adUnitId;
    for (int i = 0; i < times; ++i) {
        ++stats_.rewardNotifications;
        notify([id](const Listeners& l) {
            if (l.rewardedRewardReceived) {
                l.rewardedRewardReceived(id);
            }
        });
        tell({"rewarded", Format::Rewarded, id});
    }
}

// Ends the current ad, whether update or a caller asks for it, and returns false when none is
// showing. An ad closed before its watch time earns no reward here.
bool AdMediationSdk::closeAd() {
    if (!current_) {
        return false;
    }
    Current c = *current_;
    const bool rewarded = c.showing.format == Format::Rewarded;
    const bool watched = now() >= c.showing.watchedAt;
    const std::string id = c.showing.adUnitId;
    if (!watched) {
        ++stats_.closedEarly;
    }
    auto hidden = [rewarded, id](const Listeners& l) {
        auto& handler = rewarded ? l.rewardedHidden : l.interstitialHidden;
        if (handler) {
            handler(id);
        }
    };
    // With NeverClose the ad still ends and its overlay goes, but listeners get no hidden
    // notification. Observers do learn of the close, with false as the last value.
    const bool sendsClose = c.outcome != Outcome::NeverClose;
    if (sendsClose) {
        notify(hidden);
    } else {
        ++stats_.neverClosed;
    }
    tell({"closed", c.showing.format, id, sendsClose});
    // The hidden notification is already queued, so listeners get the reward after it, which is
    // what this outcome simulates. It has to come before the reset, as sendReward reads current_.
    if (rewarded && watched && !c.rewardSent && c.outcome == Outcome::CloseBeforeReward) {
        ++stats_.closesBeforeReward;
        sendReward();
    }
    current_.reset();
    showing_.reset();
    updateOverlay();
    return true;
}

// There is a single banner; a second create is ignored and the first id stays the one that show
// and hide accept.
void AdMediationSdk::createBanner(const std::string& adUnitId) {
    if (bannerCreated_) {
        Log::warning("ads sdk: banner " + adUnitId + " already created");
        return;
    }
    bannerCreated_ = true;
    ++bannersCreated_;
    bannerId_ = adUnitId;
}

void AdMediationSdk::setBannerBackgroundColor(const std::string& /*adUnitId*/,
                                              std::uint32_t /*rgba*/) {}

void AdMediationSdk::showBanner(const std::string& adUnitId) {
    if (!bannerCreated_ || adUnitId != bannerId_) {
        Log::error("ads sdk: no banner " + adUnitId + " to show");
        return;
    }
    if (!bannerShowing_) {
        bannerShowing_ = true;
        tell({"bannerShown", Format::Banner, adUnitId});
        updateOverlay();
    }
}

// Hiding keeps the banner created, so showBanner can bring it back without another createBanner.
void AdMediationSdk::hideBanner(const std::string& adUnitId) {
    if (bannerShowing_ && adUnitId == bannerId_) {
        bannerShowing_ = false;
        tell({"bannerHidden", Format::Banner, adUnitId});
        updateOverlay();
    }
}

// The returned id comes from a counter and not from the position in the list, so removing one
// observer leaves the ids of the others valid.
std::size_t AdMediationSdk::addObserver(Observer observer) {
    std::size_t id = nextObserverId_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void AdMediationSdk::removeObserver(std::size_t id) {
    std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
}

void AdMediationSdk::tell(Event event) {
    // Iterating over a copy lets an observer add or remove observers while it is being told. One
    // removed during the round still gets this event.
    auto snapshot = observers_;
    for (const auto& [id, observer] : snapshot) {
        observer(event);
    }
}

void AdMediationSdk::notify(Notification notification) {
    outbox_.push_back(std::move(notification));
}

// Runs once a frame. The order matters: start-up finishes before loads are judged, and the
// hand-over comes last so that everything queued in this pass leaves in one batch.
void AdMediationSdk::update() {
    const double t = now();
    if (initializeCalled_ && !initialized_ && t >= initDoneAt_) {
        initialized_ = true;
        notify([](const Listeners& l) {
            if (l.initialized) {
                l.initialized();
            }
        });
    }
    for (auto& [id, unit] : units_) {
        if (unit.state != UnitState::Loading || t < unit.loadDoneAt) {
            continue;
        }
        const bool rewarded = unit.format == Format::Rewarded;
        const std::string adUnitId = id;
        if (unit.fills) {
            // The state changes before the observers are told, so one that asks for readiness or
            // shows the ad straight away gets the new answer.
            unit.state = UnitState::Ready;
            tell({"loaded", unit.format, adUnitId});
            notify([rewarded, adUnitId](const Listeners& l) {
                auto& handler = rewarded ? l.rewardedLoaded : l.interstitialLoaded;
                if (handler) {
                    handler(adUnitId);
                }
            });
        } else {
            unit.state = UnitState::Idle;
            ++stats_.noFills;
            tell({"noFill", unit.format, adUnitId});
            std::string error = initialized_ ? "code 204: no fill" : "code -1: sdk not initialised";
            notify([rewarded, adUnitId, error](const Listeners& l) {
                auto& handler = rewarded ? l.rewardedLoadFailed : l.interstitialLoadFailed;
                if (handler) {
                    handler(adUnitId, error);
                }
            });
        }
    }
    // The list is moved aside because entries not yet due are put back into delayed_ during the
    // loop.
    auto delayed = std::move(delayed_);
    delayed_.clear();
    for (auto& [at, notification] : delayed) {
        if (t >= at) {
            notify(std::move(notification));
        } else {
            delayed_.emplace_back(at, std::move(notification));
        }
    }
    if (current_) {
        Current& c = *current_;
        // The reward comes before the automatic close, even when both fall in the same pass. An ad
        // shown at 10 s with a watch time of 5 s and an auto-close of 0.5 s pays at the first
        // update from 15 s on and closes at the first from 15.5 s on.
        if (c.showing.format == Format::Rewarded && !c.rewardSent && t >= c.showing.watchedAt &&
            c.outcome != Outcome::CloseBeforeReward) {
            sendReward();
        }
        if (behaviour_.autoCloseSeconds >= 0.0f &&
            t >= c.showing.watchedAt + behaviour_.autoCloseSeconds) {
            closeAd();
        }
    }
    if (outbox_.empty()) {
        return;
    }
    // A batch is told to the listeners set when it is handed over: setting new ones waits for
    // the delivery to catch up first.
    std::vector<DeliveryThread::Task> tasks;
    for (Notification& notification : outbox_) {
        // Each task shares ownership of the listener set, so the set stays alive until the task
        // has run even if it is replaced meanwhile.
        tasks.push_back([listeners = listeners_, notification = std::move(notification)] {
            notification(*listeners);
        });
    }
    outbox_.clear();
    delivery_.hand(std::move(tasks));
}

// Covers only batches already handed over; notifications still in outbox_ wait for the next
// update.
void AdMediationSdk::drain() {
    delivery_.drain();
}

// Brings the placeholder objects in line with showing_ and bannerShowing_, building or destroying
// only where the two differ, so an extra call changes nothing. Call it after either of them
// changes.
void AdMediationSdk::updateOverlay() {
    Engine& engine = Engine::current();
    if (showing_ && !overlay_) {
        GameObject* built = AdPlaceholder::build(showing_->format == Format::Rewarded);
        // Keeps the placeholder through a scene change, since the ad's state does not end with the
        // scene.
        engine.scenes().dontDestroyOnLoad(*built);
        overlay_ = built;
    } else if (!showing_ && overlay_) {
        Object::destroy(overlay_.get());
        overlay_.reset();
    }
    if (bannerShowing_ && !banner_) {
        GameObject* built = AdPlaceholder::buildBanner();
        engine.scenes().dontDestroyOnLoad(*built);
        banner_ = built;
    } else if (!bannerShowing_ && banner_) {
        Object::destroy(banner_.get());
        banner_.reset();
    }
}

const char* AdMediationSdk::formatName(Format format) {
    switch (format) {
        case Format::Interstitial:
            return "interstitial";
        case Format::Rewarded:
            return "rewarded";
        case Format::Banner:
            return "banner";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

}  // namespace glintmoor
