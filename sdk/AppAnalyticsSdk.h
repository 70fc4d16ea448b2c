#pragma once

#include <string>

#include "engine/core/EngineService.h"

namespace glintmoor {

// Stand-in of the app-analytics SDK: plain named events, no set-up needed.
class AppAnalyticsSdk : public EngineService {
public:
    static constexpr const char* kSdk = "appAnalytics";

    static AppAnalyticsSdk& instance();

    void logEvent(const std::string& name);
};

}  // namespace glintmoor
