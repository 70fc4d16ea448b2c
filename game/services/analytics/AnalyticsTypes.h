#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the analytics components with content: the app-event logger and the life-cycle
// events.
// The folder's registerType functions are defined in AnalyticsTypes.cpp (docs/cpp-idioms.md).
class AnalyticsTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
