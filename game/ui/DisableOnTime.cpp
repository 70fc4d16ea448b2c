#include "game/ui/DisableOnTime.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void DisableOnTime::registerType(ComponentRegistry& registry) {
    registry.add<DisableOnTime>("DisableOnTime")
        .field("time", &DisableOnTime::time)
        .field("inDependenceTimeScale", &DisableOnTime::inDependenceTimeScale);
}

void DisableOnTime::onEnable() {
    countdown_.cancel();
    countdown_ = attachTimer(
        time, [this] { gameObject().setActive(false); }, nullptr, false, inDependenceTimeScale);
}

void DisableOnTime::onDisable() {
    countdown_.cancel();
}

}  // namespace glintmoor
