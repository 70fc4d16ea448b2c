/*
 * Forwards a timer request to the current engine's timer service, adding the owning component as
 * the last argument.
 */
#include "game/core/TimerExtensions.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace glintmoor {

Timer TimerExtensions::AttachTimer(Component* owner, float duration,
                                   std::function<void()> onComplete,
                                   std::function<void(float)> onUpdate, bool isLooped,
                                   bool useRealTime) {
    // owner must not be null; builds with NDEBUG defined do not check it.
    assert(owner != nullptr && "a timer attached through TimerExtensions needs its owner");
    return Engine::current().timers().registerTimer(
        duration, std::move(onComplete), std::move(onUpdate), isLooped, useRealTime, owner);
}

}  // namespace glintmoor
