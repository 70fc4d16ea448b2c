#pragma once

#include <functional>
#include <string>

#include "engine/core/EngineService.h"
#include "sdk/AnalyticsLog.h"

namespace glintmoor {

// Stand-in of the progression-analytics SDK: design events with custom fields, progression
// events (start, complete, fail of a named stage) and ad events. Like the real one it must be
// initialised first: events before initialize() are dropped with a logged warning. The
// initialised callback comes on a later frame.
class ProgressionAnalyticsSdk : public EngineService {
public:
    static constexpr const char* kSdk = "progressionAnalytics";

    enum class ProgressionStatus { Start, Complete, Fail };
    enum class AdAction { Show, Clicked, FailedShow, RewardReceived };
    enum class AdType { Interstitial, RewardedVideo, Banner };

    static ProgressionAnalyticsSdk& instance();

    void initialize(std::function<void()> onInitialized = nullptr);
    // From the initialize() call on (events are accepted), and ready once the callback came.
    bool isInitializing() const { return initializeCalled_; }
    bool isInitialized() const { return ready_; }

    void addDesignEvent(const std::string& eventName, const AnalyticsLog::Attributes& customFields,
                        bool mergeFields = false);
    void addProgressionEvent(ProgressionStatus status, const std::string& progression);
    void addAdEvent(AdAction action, AdType type, const std::string& adNetwork,
                    const std::string& placement);

    static const char* statusName(ProgressionStatus status);
    static const char* actionName(AdAction action);
    static const char* typeName(AdType type);

private:
    bool accepts(const std::string& what) const;

    bool initializeCalled_ = false;
    bool ready_ = false;
};

}  // namespace glintmoor
