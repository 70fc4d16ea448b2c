/*
 * Describes the render components to the component registry, so that content can name a component
 * type and set its members by text keys. The enum tables for mesh shapes and simulation spaces are
 * filled first, then each type is added with a chain of keys bound to member pointers. The
 * renderer types go through one shared helper, which gives them the same keys for the members of
 * their common base.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Sliceable.h"
#include "engine/render/SpriteRenderer.h"

namespace glintmoor {
namespace {

// Binds the members that live in the Renderer base to the builder of a derived type C, and returns
// the builder so that the caller can chain its own fields after them. The parameter is a non-const
// reference, which cannot bind to a temporary; that is why registerAll() keeps each renderer's
// builder in a local first.
template <class C>
ComponentRegistry::Builder<C>& rendererFields(ComponentRegistry::Builder<C>& builder) {
    return builder.field("materials", &Renderer::materials)
        .field("sortingLayerName", &Renderer::sortingLayerName)
        .field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace

void RenderTypes::registerAll(ComponentRegistry& registry) {
    // A new Mesh value needs a row here before content can refer to it by name.
    EnumTable<MeshRenderer::Mesh>::define({{"Cube", MeshRenderer::Mesh::Cube},
                                           {"Sphere", MeshRenderer::Mesh::Sphere},
                                           {"Capsule", MeshRenderer::Mesh::Capsule},
                                           {"Cylinder", MeshRenderer::Mesh::Cylinder},
                                           {"Quad", MeshRenderer::Mesh::Quad},
                                           {"Convex", MeshRenderer::Mesh::Convex}});
    EnumTable<ParticleSystem::SimulationSpace>::define(
        {{"Local", ParticleSystem::SimulationSpace::Local},
         {"World", ParticleSystem::SimulationSpace::World}});

    auto mesh = registry.add<MeshRenderer>("MeshRenderer");
    rendererFields(mesh)
        .field("mesh", &MeshRenderer::mesh)
        .field("meshCenter", &MeshRenderer::meshCenter)
        .field("meshSize", &MeshRenderer::meshSize)
        .field("convexPoints", &MeshRenderer::convexPoints);

    auto line = registry.add<LineRenderer>("LineRenderer");
    rendererFields(line)
        .field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);

    auto sprite = registry.add<SpriteRenderer>("SpriteRenderer");
    rendererFields(sprite)
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);

    // No keys beyond the base ones: the settings of the effect belong to ParticleSystem, which the
    // collector looks up on the same object when it draws.
    auto particleRenderer = registry.add<ParticleSystemRenderer>("ParticleSystemRenderer");
    rendererFields(particleRenderer);

    // Light and ParticleSystem are not Renderers, so they skip rendererFields() and chain straight
    // from add().
    registry.add<Light>("Light")
        .field("color", &Light::color)
        .field("intensity", &Light::intensity);

    // These are the authored settings only; the live particles and the playing state are private
    // and get no key.
    registry.add<ParticleSystem>("ParticleSystem")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize3D", &ParticleSystem::startSize3D)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("simulationSpace", &ParticleSystem::simulationSpace);
    // An object the mesh slicer may cut.
    registry.add<Sliceable>("Sliceable");
}

}  // namespace glintmoor
