/*
 * Puts the two analytics components into the component registry under their names; registerAll
 * hands one registry to both registerType functions, whose bodies sit here so that the life-cycle
 * component's own source needs no registry header.
 */
#include "game/services/analytics/AnalyticsTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/analytics/AnalyticsImp.h"
#include "game/services/analytics/EventAnalyticsLifecycle.h"

namespace glintmoor {

void AnalyticsImp::registerType(ComponentRegistry& registry) {
    registry.add<AnalyticsImp>("AnalyticsImp");
}

void EventAnalyticsLifecycle::registerType(ComponentRegistry& registry) {
    registry.add<EventAnalyticsLifecycle>("EventAnalyticsLifecycle");
}

void AnalyticsTypes::registerAll(ComponentRegistry& registry) {
    AnalyticsImp::registerType(registry);
    EventAnalyticsLifecycle::registerType(registry);
}

}  // namespace glintmoor
