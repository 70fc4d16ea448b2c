/*
 * Scales the axis by speed and frame time, keeping the turn rate independent of frame rate: 90
 * degrees a second over 0.1 s is 9 degrees.
 */
#include "game/ui/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace glintmoor {

void Rotator::update() {
    const float step = speed * (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    transform().rotate(axis_ * step);
}

}  // namespace glintmoor
