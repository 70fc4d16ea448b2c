/*
 * Hands the given registry two component types, each listed with its content field names and the
 * members they fill; the names are plain strings, independent of the members' C++ names.
 */
#include "engine/data/EngineTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace glintmoor {

void EngineTypes::registerAll(ComponentRegistry& registry) {
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane);
    registry.add<Image>("Image").field("color", &Image::color);
}

}  // namespace glintmoor
