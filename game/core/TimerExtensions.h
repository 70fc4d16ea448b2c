#pragma once

#include <functional>

#include "engine/core/Timer.h"

namespace glintmoor {

class Component;

// The game's shortcut onto the engine's timer service: a delayed callback owned by a component,
// so it never runs after its owner has gone.
class TimerExtensions {
public:
    static Timer AttachTimer(Component* owner, float duration, std::function<void()> onComplete,
                             std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                             bool useRealTime = false);
};

}  // namespace glintmoor
