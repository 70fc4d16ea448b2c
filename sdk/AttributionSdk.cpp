/*
 * Passes events on to AnalyticsLog once start() has accepted a token; the started_ flag is the
 * only state between the two calls.
 */
#include "sdk/AttributionSdk.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {

AttributionSdk& AttributionSdk::instance() {
    return Engine::current().service<AttributionSdk>();
}

void AttributionSdk::start(const std::string& appToken) {
    if (started_) {
        Log::warning("attribution: already started; ignored");
        return;
    }
    // An empty token leaves started_ false, so a later call with a token can still succeed.
    if (appToken.empty()) {
        Log::error("attribution: no app token; not started");
        return;
    }
    started_ = true;
    AnalyticsLog::instance().append(kSdk, "start", "");
}

void AttributionSdk::trackEvent(const std::string& eventToken) {
    if (!started_) {
        Log::error("attribution: event before start; dropped");
        return;
    }
    AnalyticsLog::instance().append(kSdk, "event", eventToken);
}

}  // namespace glintmoor
