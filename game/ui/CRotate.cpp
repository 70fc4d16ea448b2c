#include "game/ui/CRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace glintmoor {

void CRotate::registerType(ComponentRegistry& registry) {
    registry.add<CRotate>("CRotate")
        .field("speed", &CRotate::speed)
        .field("useUnscaledTime", &CRotate::useUnscaledTime);
}

void CRotate::update() {
    const float step = speed * (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    transform().rotate(glm::vec3(0.0f, 0.0f, step));
}

}  // namespace glintmoor
