/*
 * Collects actions under a mutex and runs them in the order they were posted, in batches.
 */
#include "engine/core/MainThreadDispatcher.h"

namespace glintmoor {

MainThreadDispatcher& MainThreadDispatcher::instance() {
    static MainThreadDispatcher dispatcher;
    return dispatcher;
}

void MainThreadDispatcher::post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
}

void MainThreadDispatcher::runPending() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue and lets actions run unlocked, so one that posts does not
        // deadlock.
        actions.swap(queue_);
    }
    for (auto& action : actions) {
        // Calling an empty std::function would throw.
        if (action) {
            action();
        }
    }
}

void MainThreadDispatcher::clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

}  // namespace glintmoor
