#pragma once

#include <memory>

namespace glintmoor {

class TimerService;

// Handle of a registered delayed callback. Copies share the timer; an empty handle is done.
class Timer {
public:
    Timer() = default;

    // The callback will never run.
    void cancel();
    // True once the timer has completed, been cancelled or lost its owner.
    bool isDone() const;
    bool isCancelled() const;
    float elapsed() const;
    float duration() const;

    struct State;

private:
    friend class TimerService;
    explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

}  // namespace glintmoor
