#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Timer.h"

namespace glintmoor {

class Component;

// Delayed callbacks in game time (stopped by a time scale of 0) or real time, optionally bound to
// an owner component so that they die with it. Stepped once a frame on the main thread.
class TimerService {
public:
    Timer registerTimer(float duration, std::function<void()> onComplete,
                        std::function<void(float)> onUpdate = nullptr, bool isLooped = false,
                        bool useRealTime = false, Component* owner = nullptr);

    void step(float gameDelta, float realDelta);
    void cancelAll();
    std::size_t activeCount() const { return timers_.size(); }

private:
    std::vector<std::shared_ptr<Timer::State>> timers_;
};

struct Timer::State {
    float duration = 0.0f;
    float elapsed = 0.0f;
    std::function<void()> onComplete;
    std::function<void(float)> onUpdate;
    bool looped = false;
    bool realTime = false;
    bool hasOwner = false;
    Ref<Component> owner;
    bool done = false;
    bool cancelled = false;
};

}  // namespace glintmoor
