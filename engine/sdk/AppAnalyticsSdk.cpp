/*
 * Records named events in the shared AnalyticsLog under this SDK's kSdk tag, with the default
 * empty parameters.
 */
#include "engine/sdk/AppAnalyticsSdk.h"

#include "engine/core/Engine.h"
#include "engine/sdk/AnalyticsLog.h"

namespace glintmoor {

AppAnalyticsSdk& AppAnalyticsSdk::instance() {
    return Engine::current().service<AppAnalyticsSdk>();
}

void AppAnalyticsSdk::logEvent(const std::string& name) {
    AnalyticsLog::instance().append(kSdk, "event", name);
}

}  // namespace glintmoor
