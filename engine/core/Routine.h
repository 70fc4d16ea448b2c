#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace glintmoor {

// A timed routine written as a C++20 coroutine, owned by a component (Component::startRoutine):
//
//   Routine Door::openLater() {
//       co_await Routine::seconds(2.0f);
//       open();
//   }
//
// Waits: one frame, seconds of game time (stopped by a time scale of 0), seconds of real time,
// or until a predicate holds. Routines must not take reference parameters and must not be
// capturing lambdas: both dangle once the routine suspends.
class Routine {
public:
    struct Wait {
        enum class Kind { None, Frame, GameSeconds, RealSeconds, Until };
        Kind kind = Kind::None;
        float remaining = 0.0f;
        std::uint64_t afterFrame = 0;
        std::function<bool()> until;
    };

    struct promise_type {
        Wait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        Wait wait;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle h) noexcept { h.promise().wait = std::move(wait); }
        void await_resume() const noexcept {}
    };

    static Awaiter nextFrame();
    static Awaiter seconds(float s);
    static Awaiter realSeconds(float s);
    static Awaiter until(std::function<bool()> predicate);

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

}  // namespace glintmoor
