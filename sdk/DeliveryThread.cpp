/*
 * Runs queued tasks in batches, in the order handed over. With threads, loop() takes the whole
 * queue at once and drain() waits for it; under Emscripten drain() runs the tasks itself.
 */
#include "sdk/DeliveryThread.h"

#include <utility>

namespace glintmoor {

#ifdef __EMSCRIPTEN__

DeliveryThread::DeliveryThread() = default;

DeliveryThread::~DeliveryThread() {
    drain();
}

void DeliveryThread::hand(std::vector<Task> tasks) {
    for (Task& task : tasks) {
        queue_.push_back(std::move(task));
    }
}

void DeliveryThread::drain() {
    // A notification may hand more (a listener calling into the SDK): they run in this catch-up.
    while (!queue_.empty() && !delivering_) {
        std::vector<Task> batch;
        batch.swap(queue_);
        // Makes a drain() called from inside a task return at once, so later tasks cannot overtake
        // the rest of this batch.
        delivering_ = true;
        for (Task& task : batch) {
            task();
        }
        delivering_ = false;
    }
}

#else

DeliveryThread::DeliveryThread() : thread_([this] { loop(); }) {}

DeliveryThread::~DeliveryThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void DeliveryThread::hand(std::vector<Task> tasks) {
    {
        std::lock_guard lock(mutex_);
        for (Task& task : tasks) {
            queue_.push_back(std::move(task));
        }
    }
    wake_.notify_one();
}

void DeliveryThread::drain() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since loop() empties it before running the batch.
    idle_.wait(lock, [this] { return queue_.empty() && !delivering_; });
}

void DeliveryThread::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Stops only on an empty queue, so tasks handed over before destruction still run.
        if (queue_.empty() && stopping_) {
            return;
        }
        std::vector<Task> batch;
        batch.swap(queue_);
        delivering_ = true;
        // Tasks run unlocked, so that one may call hand() without deadlock.
        lock.unlock();
        for (Task& task : batch) {
            task();
        }
        lock.lock();
        delivering_ = false;
        idle_.notify_all();
    }
}

#endif

}  // namespace glintmoor
