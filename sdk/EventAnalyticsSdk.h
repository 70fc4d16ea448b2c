#pragma once

#include <string>

#include "engine/core/EngineService.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {

// Stand-in of the event-analytics SDK: named events with string attributes, and the life-cycle
// calls its own component makes on pauses, resumes and quitting. Fire and forget.
class EventAnalyticsSdk : public EngineService {
public:
    static constexpr const char* kSdk = "eventAnalytics";

    static EventAnalyticsSdk& instance();

    void onEvent(const std::string& name);
    void onEvent(const std::string& name, const AnalyticsLog::Attributes& attributes);
    void onPause();
    void onResume();
    void onKillProcess();
};

}  // namespace glintmoor
