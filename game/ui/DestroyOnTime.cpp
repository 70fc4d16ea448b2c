#include "game/ui/DestroyOnTime.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void DestroyOnTime::registerType(ComponentRegistry& registry) {
    registry.add<DestroyOnTime>("DestroyOnTime")
        .field("time", &DestroyOnTime::time)
        .field("inDependenceTimeScale", &DestroyOnTime::inDependenceTimeScale);
}

void DestroyOnTime::start() {
    attachTimer(
        time, [this] { Object::destroy(&gameObject()); }, nullptr, false, inDependenceTimeScale);
}

}  // namespace glintmoor
