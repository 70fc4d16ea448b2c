/*
 * Derives a light's direction from its transform and finds the scene's main light by searching the
 * running engine afresh on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace glintmoor {

glm::vec3 Light::direction() const {
    return glm::normalize(transform().forward());
}

Light* Light::main() {
    Engine* engine = Engine::currentOrNull();
    if (engine == nullptr) {
        return nullptr;
    }
    Light* found = nullptr;
    engine->forEachComponentOf<Light>([&found](Light& light) {
        // The null test keeps the first match.
        if (found == nullptr && !light.isDestroying() && light.isActiveAndEnabled()) {
            found = &light;
        }
    });
    return found;
}

}  // namespace glintmoor
