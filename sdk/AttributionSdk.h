#pragma once

#include <string>

#include "engine/core/EngineService.h"

namespace glintmoor {

// Stand-in of the attribution SDK: started once with the app's token (a setting; never written
// out), then events named by their tokens. Events before start() are dropped with a logged
// error, as the real one does.
class AttributionSdk : public EngineService {
public:
    static constexpr const char* kSdk = "attribution";

    static AttributionSdk& instance();

    void start(const std::string& appToken);
    bool isStarted() const { return started_; }
    void trackEvent(const std::string& eventToken);

private:
    bool started_ = false;
};

}  // namespace glintmoor
