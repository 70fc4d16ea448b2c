#pragma once

#include <functional>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace glintmoor {

// Runs the notifications handed to it, in order, on a thread of its own, the way an outside
// SDK's callbacks arrive. The browser build has no threads: there the notifications run on the
// main thread when it catches up with them (drain), the point where the frame waits for the
// thread anyway, so what a listener sees of the frame is the same.
class DeliveryThread {
public:
    using Task = std::function<void()>;

    DeliveryThread();
    // Runs what is still queued, then stops.
    ~DeliveryThread();
    DeliveryThread(const DeliveryThread&) = delete;
    DeliveryThread& operator=(const DeliveryThread&) = delete;

    void hand(std::vector<Task> tasks);
    // Returns once everything handed so far has run.
    void drain();

private:
    std::vector<Task> queue_;
    bool delivering_ = false;
#ifndef __EMSCRIPTEN__
    void loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool stopping_ = false;
    std::thread thread_;
#endif
};

}  // namespace glintmoor
