#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace glintmoor {

// A directional key light: it shines along its transform's forward (+z) axis with `color` times
// `intensity`. The first active one in the scene replaces the renderer's default light; scenes
// without one keep the default, which comes from the upper left, in front of the play plane.
class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    // The direction the light travels in, world space, unit length.
    glm::vec3 direction() const;

    // The first active and enabled light; null when there is none (or no engine).
    static Light* main();
};

}  // namespace glintmoor
