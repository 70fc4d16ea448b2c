/*
 * Fills a component registry with the engine's types: Camera is described here field by field, and
 * the animation, physics, render, audio and interface types are added by their own registerAll.
 */
#include "engine/setup/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace glintmoor {

void EngineTypes::registerAll(ComponentRegistry& registry) {
    // Each string is the name the registry knows a field by, paired with the member it reaches;
    // renaming the member alone leaves that name unchanged.
    registry.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("backgroundColor", &Camera::backgroundColor);
    AnimTypes::registerAll(registry);
    PhysicsTypes::registerAll(registry);
    RenderTypes::registerAll(registry);
    AudioTypes::registerAll(registry);
    UiTypes::registerAll(registry);
}

}  // namespace glintmoor
