#pragma once

#include "engine/render/Renderer.h"

namespace glintmoor {

// Draws the live particles of the ParticleSystem on the same object with its material.
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer() : Renderer(DrawKind::Particles) {}
};

}  // namespace glintmoor
