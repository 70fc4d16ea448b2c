/*
 * Takes a snapshot of a camera's axes, position and matrices, which later changes to the camera do
 * not touch. The aspect comes from the caller and not from Screen, so the pixel match with Camera
 * holds when the two agree.
 */
#include "engine/render/CameraMatrices.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace glintmoor {

CameraMatrices CameraMatrices::of(const Camera& camera, float aspect) {
    CameraMatrices m;
    const Transform& t = camera.transform();
    const glm::quat rotation = t.rotation();
    m.position = t.position();
    m.forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    m.right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    m.up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    m.orthographic = camera.orthographic;

    // Scale on the camera's transform is ignored, as Camera's own mapping does.
    const glm::mat3 inverseRotation = glm::mat3_cast(glm::inverse(rotation));
    m.view = glm::mat4(inverseRotation);
    // The translation is the camera position turned into camera space and negated, so the camera
    // itself lands on the origin.
    m.view[3] = glm::vec4(-(inverseRotation * m.position), 1.0f);

    const float n = camera.nearClipPlane;
    const float f = camera.farClipPlane;
    // Equal clip planes would divide by zero below, so the range falls back to 1.
    const float depthRange = f - n != 0.0f ? f - n : 1.0f;
    glm::mat4 p(0.0f);
    if (camera.orthographic) {
        const float halfHeight = camera.orthographicSize != 0.0f ? camera.orthographicSize : 1.0f;
        p[0][0] = 1.0f / (halfHeight * aspect);
        p[1][1] = 1.0f / halfHeight;
        p[2][2] = 2.0f / depthRange;
        p[3][2] = -(f + n) / depthRange;
        p[3][3] = 1.0f;
    } else {
        const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
        p[0][0] = 1.0f / (tanHalf * aspect);
        p[1][1] = 1.0f / tanHalf;
        // Together with the -2fn term this sends depth n to clip z = -n and depth f to clip z = f;
        // dividing by w, which is the depth, gives -1 and 1.
        p[2][2] = (f + n) / depthRange;
        p[2][3] = 1.0f;
        p[3][2] = -2.0f * f * n / depthRange;
    }
    m.projection = p;
    m.viewProjection = m.projection * m.view;
    return m;
}

float CameraMatrices::sortDistance(const glm::vec3& world) const {
    return orthographic ? glm::dot(world - position, forward) : glm::length(world - position);
}

glm::vec3 CameraMatrices::toViewer(const glm::vec3& world) const {
    if (orthographic) {
        return -forward;
    }
    glm::vec3 d = position - world;
    float length = glm::length(d);
    // A point practically at the camera has no usable direction, so the reversed view direction
    // stands in and no division by zero occurs.
    return length > 1e-6f ? d / length : -forward;
}

}  // namespace glintmoor
