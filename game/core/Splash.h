#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// The first scene's component: starts the progression analytics and moves on to "Loading".
class Splash : public Component {
public:
    static constexpr float loadingDelay = 1.0f;

    static void registerType(ComponentRegistry& registry);

    void awake() override;
    void start() override;
};

}  // namespace glintmoor
