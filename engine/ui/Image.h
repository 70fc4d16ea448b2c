#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace glintmoor {

// A picture on a user-interface canvas, tinted by `color`.
class Image : public Component {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // RGBA, each 0..1
};

}  // namespace glintmoor
