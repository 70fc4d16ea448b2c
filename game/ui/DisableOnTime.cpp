/*
 * Cancels the countdown on disable, so an early deactivation cannot cut the next activation short.
 */
#include "game/ui/DisableOnTime.h"

#include "engine/core/GameObject.h"

namespace glintmoor {

void DisableOnTime::onEnable() {
    countdown_.cancel();
    countdown_ = attachTimer(
        time, [this] { gameObject().setActive(false); }, nullptr, false, inDependenceTimeScale);
}

void DisableOnTime::onDisable() {
    countdown_.cancel();
}

}  // namespace glintmoor
