/*
 * Runs delayed and repeating callbacks. registerTimer stores a shared State and returns a Timer on
 * the same State, so a cancel through any copy reaches step. Each step adds the frame's delta,
 * calls onUpdate, then completes the timer or begins its next loop, and finally removes the
 * finished ones.
 */
#include "engine/core/TimerService.h"

#include "engine/core/Component.h"

namespace glintmoor {
namespace {

// Frame times summed in floats fall a hair short: sixty steps of 1/60 s must count as one second.
constexpr float kTimerEpsilon = 1e-5f;

}  // namespace

void Timer::cancel() {
    if (state_ && !state_->done) {
        state_->cancelled = true;
        state_->done = true;
    }
}

bool Timer::isDone() const {
    if (!state_) {
        return true;
    }
    // A lost owner counts as done before step has set the flag; hasOwner tells it from a timer
    // registered without one.
    return state_->done || (state_->hasOwner && (!state_->owner || state_->owner->isDestroying()));
}

bool Timer::isCancelled() const {
    return state_ && state_->cancelled;
}
float Timer::elapsed() const {
    return state_ ? state_->elapsed : 0.0f;
}
float Timer::duration() const {
    return state_ ? state_->duration : 0.0f;
}

Timer TimerService::registerTimer(float duration, std::function<void()> onComplete,
                                  std::function<void(float)> onUpdate, bool isLooped,
                                  bool useRealTime, Component* owner) {
    auto state = std::make_shared<Timer::State>();
    state->duration = duration;
    state->onComplete = std::move(onComplete);
    state->onUpdate = std::move(onUpdate);
    state->looped = isLooped;
    state->realTime = useRealTime;
    state->hasOwner = owner != nullptr;
    state->owner = owner;
    timers_.push_back(state);
    return Timer(state);
}

void TimerService::step(float gameDelta, float realDelta) {
    // Callbacks may register or cancel timers: walk a snapshot and prune afterwards.
    std::vector<std::shared_ptr<Timer::State>> snapshot = timers_;
    for (auto& t : snapshot) {
        if (t->done) {
            continue;
        }
        if (t->hasOwner && (!t->owner || t->owner->isDestroying())) {
            t->done = true;
            continue;
        }
        t->elapsed += t->realTime ? realDelta : gameDelta;
        if (t->onUpdate) {
            t->onUpdate(t->elapsed);
        }
        // onUpdate may have cancelled this timer, so done is checked again.
        if (t->done || t->elapsed < t->duration - kTimerEpsilon) {
            continue;
        }
        if (t->looped && t->duration > 0.0f) {
            // Keeps the overshoot: duration 1 and elapsed 1.25 start the next loop at 0.25. A
            // looped timer of duration 0 takes the other branch and fires once.
            t->elapsed -= t->duration;
        } else {
            t->done = true;
        }
        if (t->onComplete) {
            // Copy: the callback may cancel its own timer and drop the closure.
            auto callback = t->onComplete;
            callback();
        }
    }
    std::erase_if(timers_, [](const auto& t) { return t->done; });
}

void TimerService::cancelAll() {
    for (auto& t : timers_) {
        // The flags matter beyond the list: a step in progress still holds these states in its
        // snapshot and skips them as done.
        t->cancelled = true;
        t->done = true;
    }
    timers_.clear();
}

}  // namespace glintmoor
