#include "game/core/DontDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void DontDestroy::registerType(ComponentRegistry& registry) {
    registry.add<DontDestroy>("DontDestroy");
}

void DontDestroy::awake() {
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

}  // namespace glintmoor
