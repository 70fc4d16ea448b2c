/*
 * Forwards game events and life-cycle calls to AnalyticsLog. The two differ in kind, so a game
 * event named "pause" can still be told from the pause call.
 */
#include "sdk/EventAnalyticsSdk.h"

#include "engine/core/Engine.h"

namespace glintmoor {

EventAnalyticsSdk& EventAnalyticsSdk::instance() {
    return Engine::current().service<EventAnalyticsSdk>();
}

void EventAnalyticsSdk::onEvent(const std::string& name) {
    AnalyticsLog::instance().append(kSdk, "event", name);
}

// The attributes become one JSON object through toJson(), so the log holds a single value for each
// name.
void EventAnalyticsSdk::onEvent(const std::string& name,
                                const AnalyticsLog::Attributes& attributes) {
    AnalyticsLog::instance().append(kSdk, "event", name, AnalyticsLog::toJson(attributes));
}

void EventAnalyticsSdk::onPause() {
    AnalyticsLog::instance().append(kSdk, "lifecycle", "pause");
}

void EventAnalyticsSdk::onResume() {
    AnalyticsLog::instance().append(kSdk, "lifecycle", "resume");
}

void EventAnalyticsSdk::onKillProcess() {
    AnalyticsLog::instance().append(kSdk, "lifecycle", "killProcess");
}

}  // namespace glintmoor
