#include "game/ui/Roate1.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace glintmoor {

void Roate1::registerType(ComponentRegistry& registry) {
    registry.add<Roate1>("Roate1")
        .field("speed", &Roate1::speed)
        .field("useUnscaledTime", &Roate1::useUnscaledTime);
}

void Roate1::update() {
    const float step = speed * (useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    transform().rotate(glm::vec3(0.0f, 0.0f, step));
}

}  // namespace glintmoor
