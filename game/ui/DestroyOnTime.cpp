/*
 * Arms one timer in start() whose callback destroys the whole object, not just this component.
 */
#include "game/ui/DestroyOnTime.h"

#include "engine/core/GameObject.h"

namespace glintmoor {

void DestroyOnTime::start() {
    attachTimer(
        time, [this] { Object::destroy(&gameObject()); }, nullptr, false, inDependenceTimeScale);
}

}  // namespace glintmoor
