#include "sdk/LaterFrame.h"

#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadDispatcher.h"

namespace glintmoor {
namespace {

// The dispatcher runs early in the frame, so a request made by an input hook of that frame
// would otherwise come back in the same frame: wait until the frame count has moved on.
struct Deferred {
    std::uint64_t askedInFrame;
    std::function<void()> action;
    void operator()() {
        if (Engine::current().frameCount() <= askedInFrame) {
            MainThreadDispatcher::instance().post(std::move(*this));
            return;
        }
        action();
    }
};

}  // namespace

void LaterFrame::post(std::function<void()> action) {
    MainThreadDispatcher::instance().post(
        Deferred{Engine::current().frameCount(), std::move(action)});
}

}  // namespace glintmoor
