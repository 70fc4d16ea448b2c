#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

class Camera;

// The view and projection of a camera as GL takes them. The camera looks along its +z with +x
// right and +y up, the same handedness as GL's clip space, so the view needs no mirror and
// the projection puts the camera-space z straight into w: a point drawn through these lands on
// the pixel Camera::worldToScreenPoint gives for it.
class CameraMatrices {
public:
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;

    // For a surface of `aspect` = width / height.
    static CameraMatrices of(const Camera& camera, float aspect);

    // How far a world point is from the camera for back-to-front ordering: the straight
    // distance in perspective, the depth along the view in orthographic.
    float sortDistance(const glm::vec3& world) const;
    // From a world point towards the viewer, unit length.
    glm::vec3 toViewer(const glm::vec3& world) const;
};

}  // namespace glintmoor
