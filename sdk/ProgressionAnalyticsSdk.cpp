/*
 * Turns analytics calls into entries of the shared AnalyticsLog, all under the name kSdk. The
 * event methods first pass through accepts(), which opens with the call to initialize() and does
 * not wait for the callback a frame or more later. So there are two stages: events count from the
 * call on, while isInitialized() turns true only when the posted action runs.
 */
#include "sdk/ProgressionAnalyticsSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/LaterFrame.h"

namespace glintmoor {

ProgressionAnalyticsSdk& ProgressionAnalyticsSdk::instance() {
    return Engine::current().service<ProgressionAnalyticsSdk>();
}

void ProgressionAnalyticsSdk::initialize(std::function<void()> onInitialized) {
    // Only the first call counts. The callback of a repeated call is dropped and never runs.
    if (initializeCalled_) {
        Log::warning("progression analytics: initialize called again; ignored");
        return;
    }
    initializeCalled_ = true;
    AnalyticsLog::instance().append(kSdk, "initialize", "");
    // The posted action uses this service through its captured pointer, so the service must still
    // exist when it runs. The flag is set before the callback, which therefore already sees
    // isInitialized() as true.
    LaterFrame::post([this, onInitialized = std::move(onInitialized)] {
        ready_ = true;
        if (onInitialized) {
            onInitialized();
        }
    });
}

// Tests initializeCalled_ and not ready_, so an event sent in the same frame as initialize() is
// recorded. The text in `what` serves only the warning.
bool ProgressionAnalyticsSdk::accepts(const std::string& what) const {
    if (!initializeCalled_) {
        Log::warning("progression analytics: " + what + " before initialize; dropped");
    }
    return initializeCalled_;
}

void ProgressionAnalyticsSdk::addDesignEvent(const std::string& eventName,
                                             const AnalyticsLog::Attributes& customFields,
                                             bool mergeFields) {
    if (!accepts("design event \"" + eventName + "\"")) {
        return;
    }
    // mergeFields is only recorded beside the fields; nothing is merged here.
    AnalyticsLog::instance().append(
        kSdk, "design", eventName,
        {{"customFields", AnalyticsLog::toJson(customFields)}, {"mergeFields", mergeFields}});
}

void ProgressionAnalyticsSdk::addProgressionEvent(ProgressionStatus status,
                                                  const std::string& progression) {
    if (!accepts("progression event \"" + progression + "\"")) {
        return;
    }
    AnalyticsLog::instance().append(kSdk, "progression", progression,
                                    {{"status", statusName(status)}});
}

void ProgressionAnalyticsSdk::addAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                                         const std::string& placement) {
    if (!accepts(std::string("ad event ") + actionName(action))) {
        return;
    }
    // The action itself is the entry's name, whereas a progression event is entered under its
    // stage with the status as an attribute.
    AnalyticsLog::instance().append(
        kSdk, "ad", actionName(action),
        {{"adType", typeName(type)}, {"adNetwork", adNetwork}, {"placement", placement}});
}

const char* ProgressionAnalyticsSdk::statusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new enumerator lacks its name here.
    return "?";
}

const char* ProgressionAnalyticsSdk::actionName(AdAction action) {
    switch (action) {
        case AdAction::Show:
            return "Show";
        case AdAction::Clicked:
            return "Clicked";
        case AdAction::FailedShow:
            return "FailedShow";
        case AdAction::RewardReceived:
            return "RewardReceived";
    }
    return "?";
}

const char* ProgressionAnalyticsSdk::typeName(AdType type) {
    switch (type) {
        case AdType::Interstitial:
            return "Interstitial";
        case AdType::RewardedVideo:
            return "RewardedVideo";
        case AdType::Banner:
            return "Banner";
    }
    return "?";
}

}  // namespace glintmoor
