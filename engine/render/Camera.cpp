/*
 * Maps between screen pixels and world space by way of normalised coordinates, where -1 to 1 spans
 * the visible width and height. Both directions share halfExtentsAt, which gives the size of the
 * view at a depth, so they undo each other as long as the Screen size and the camera stay the
 * same.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

namespace glintmoor {

// The tagged objects are tried in the order the lookup returns them, and a disabled or inactive
// camera is passed over for the next.
Camera* Camera::main() {
    if (Engine::currentOrNull() == nullptr) {
        return nullptr;
    }
    for (GameObject* object : GameObject::findGameObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->getComponents<Camera>()) {
            if (camera->isActiveAndEnabled()) {
                return camera;
            }
        }
    }
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

// In perspective the extents grow with depth: 60 degrees at depth 10 gives a half height of 10 *
// tan(30°), about 5.77. An orthographic view ignores depth.
glm::vec2 Camera::halfExtentsAt(float depth) const {
    float halfHeight =
        orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screenPixelsAndDepth) const {
    float depth = screenPixelsAndDepth.z;
    // On a 1920 pixel wide screen, x = 1440 gives 2 * 1440 / 1920 - 1 = 0.5, halfway from the
    // centre to the right edge.
    glm::vec2 ndc(2.0f * screenPixelsAndDepth.x / static_cast<float>(Screen::width()) - 1.0f,
                  2.0f * screenPixelsAndDepth.y / static_cast<float>(Screen::height()) - 1.0f);
    glm::vec2 half = halfExtentsAt(depth);
    glm::vec3 local(ndc.x * half.x, ndc.y * half.y, depth);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::screenPointToRay(glm::vec2 screenPixels) const {
    glm::vec3 origin = screenToWorldPoint(glm::vec3(screenPixels, nearClipPlane));
    // Orthographic rays run parallel; perspective rays fan out from the camera's position through
    // the near plane point.
    glm::vec3 direction = orthographic ? transform().forward() : origin - transform().position();
    return Ray{origin, glm::normalize(direction)};
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const Transform& t = transform();
    glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    glm::vec2 half = halfExtentsAt(local.z);
    // A point in the camera's own plane has no perspective image; it maps to the centre.
    glm::vec2 ndc(half.x != 0.0f ? local.x / half.x : 0.0f,
                  half.y != 0.0f ? local.y / half.y : 0.0f);
    // A negative z marks a point behind the camera; in perspective its x and y also come out
    // mirrored, because the extents are negative there.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z};
}

}  // namespace glintmoor
