/*
 * Records each event in AnalyticsLog by name alone, with empty parameters, and keeps no state of
 * its own.
 */
#include "sdk/AppAnalyticsSdk.h"

#include "engine/core/Engine.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {

AppAnalyticsSdk& AppAnalyticsSdk::instance() {
    return Engine::current().service<AppAnalyticsSdk>();
}

void AppAnalyticsSdk::logEvent(const std::string& name) {
    AnalyticsLog::instance().append(kSdk, "event", name);
}

}  // namespace glintmoor
