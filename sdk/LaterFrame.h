#pragma once

#include <functional>

namespace glintmoor {

// How the stand-ins answer the way the real SDKs do, asynchronously: the action runs on the
// main thread at the start of a frame after the one that asked, never inside the call.
class LaterFrame {
public:
    static void post(std::function<void()> action);
};

}  // namespace glintmoor
