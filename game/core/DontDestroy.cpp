/*
 * Marks its own object on awake, so carrying the component is enough.
 */
#include "game/core/DontDestroy.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace glintmoor {

void DontDestroy::awake() {
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

}  // namespace glintmoor
