#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/ListenerList.h"

namespace glintmoor {

// The device's vibrator. The desktop has none: every request is recorded with the engine time
// and told to listeners (tests, the headless driver), and nothing else happens.
class Vibrator : public EngineService {
public:
    struct Request {
        int milliseconds = 0;
        float time = 0.0f;  // game time of the request
        std::uint64_t frame = 0;
    };
    using Listener = ListenerList<const Request&>::Listener;

    // The running engine's vibrator.
    static Vibrator& instance();

    void vibrate(int milliseconds);

    const std::vector<Request>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    std::size_t addListener(Listener listener);
    void removeListener(std::size_t id);

private:
    std::vector<Request> requests_;
    ListenerList<const Request&> listeners_;
};

}  // namespace glintmoor
