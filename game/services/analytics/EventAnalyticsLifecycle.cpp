/*
 * Translates focus changes into pause and resume reports for the event-analytics SDK, and reports
 * the end of the process when the component is destroyed. The paused_ flag links the two reports,
 * so repeated focus events of one kind send nothing new.
 */
#include "game/services/analytics/EventAnalyticsLifecycle.h"

#include "engine/core/Ref.h"
#include "engine/platform/Application.h"
#include "sdk/EventAnalyticsSdk.h"

namespace glintmoor {

void EventAnalyticsLifecycle::awake() {
    // The listener holds a Ref, not a bare this, so a call after destruction finds null and
    // returns.
    Ref<EventAnalyticsLifecycle> self(this);
    focusListener_ = Application::addFocusListener([self](bool focused) {
        EventAnalyticsLifecycle* lifecycle = self.get();
        if (lifecycle == nullptr) {
            return;
        }
        // A pause is reported once per stay in the background, a resume only after a pause.
        if (!focused && !lifecycle->paused_) {
            lifecycle->paused_ = true;
            EventAnalyticsSdk::instance().onPause();
        } else if (focused && lifecycle->paused_) {
            lifecycle->paused_ = false;
            EventAnalyticsSdk::instance().onResume();
        }
    });
}

void EventAnalyticsLifecycle::onDestroy() {
    Application::removeFocusListener(focusListener_);
    EventAnalyticsSdk::instance().onKillProcess();
}

}  // namespace glintmoor
