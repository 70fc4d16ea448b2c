#include "game/ui/YRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace glintmoor {

void YRotate::registerType(ComponentRegistry& registry) {
    registry.add<YRotate>("YRotate")
        .field("speed", &YRotate::speed)
        .field("useUnscaledTime", &YRotate::useUnscaledTime);
}

void YRotate::update() {
    const float step = speed * (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    transform().rotate(glm::vec3(0.0f, step, 0.0f));
}

}  // namespace glintmoor
