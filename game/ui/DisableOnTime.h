#pragma once

#include "engine/core/Component.h"
#include "engine/core/Timer.h"

namespace glintmoor {

class ComponentRegistry;

// Deactivates its object `time` seconds after each activation; every activation starts the
// count again.
class DisableOnTime : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    float time = 1.0f;
    bool inDependenceTimeScale = false;

    void onEnable() override;
    void onDisable() override;

private:
    Timer countdown_;
};

}  // namespace glintmoor
