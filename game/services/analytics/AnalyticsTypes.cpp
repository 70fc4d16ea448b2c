#include "game/services/analytics/AnalyticsTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "game/services/analytics/EventAnalyticsLifecycle.h"

namespace glintmoor {

void AnalyticsTypes::registerAll(ComponentRegistry& registry) {
    AnalyticsImp::registerType(registry);
    EventAnalyticsLifecycle::registerType(registry);
}

}  // namespace glintmoor
