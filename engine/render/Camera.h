#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace glintmoor {

// The projection of a viewpoint: it looks along its transform's forward (+z) with +x to the
// right and +y up, and maps screen pixels (origin bottom-left, y up) to the world and back, with
// the aspect of the current Screen. Scale on the transform is ignored, as cameras do.
class Camera : public Component {
public:
    // A soft sky blue.
    static constexpr Color kDefaultBackground{0.58f, 0.78f, 0.93f, 1.0f};

    float fieldOfView = 60.0f;  // vertical, in degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the visible height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // What the frame is cleared to before the scene is drawn; also the colour of a frame
    // with no camera at all.
    Color backgroundColor = kDefaultBackground;

    // The first active and enabled camera on an object tagged "MainCamera"; null when there is
    // none (or no engine).
    static Camera* main();

    // From the near plane at the screen point, away from the viewer, unit length.
    Ray screenPointToRay(glm::vec2 screenPixels) const;
    // The z of the argument is the distance in front of the camera along its forward axis.
    glm::vec3 screenToWorldPoint(glm::vec3 screenPixelsAndDepth) const;
    // The inverse: screen pixels, and in z the distance in front of the camera.
    glm::vec3 worldToScreenPoint(glm::vec3 world) const;

    float aspect() const;

private:
    // Half the visible width and height at `depth` in front of the camera.
    glm::vec2 halfExtentsAt(float depth) const;
};

}  // namespace glintmoor
