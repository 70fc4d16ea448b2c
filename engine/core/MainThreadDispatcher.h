#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace glintmoor {

// Runs actions posted from any thread on the main thread, at the start of the next frame.
class MainThreadDispatcher {
public:
    static MainThreadDispatcher& instance();

    void post(std::function<void()> action);
    // Main thread only. Actions posted while running wait for the next frame.
    void runPending();
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace glintmoor
