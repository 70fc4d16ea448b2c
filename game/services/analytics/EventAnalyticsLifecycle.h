#pragma once

#include <cstddef>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Tells the event-analytics SDK when the game goes to the background, comes back and ends. Lives
// on the object that survives scene loads, so it is created once and destroyed with the process.
class EventAnalyticsLifecycle : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    void awake() override;
    void onDestroy() override;

private:
    std::size_t focusListener_ = 0;
    bool paused_ = false;
};

}  // namespace glintmoor
