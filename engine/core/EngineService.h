#pragma once

namespace glintmoor {

// A per-engine subsystem created on first use (the physics world, the audio mixer...). Services
// outlive every game object of their engine, so components may unregister from them in their
// destroy hooks.
class EngineService {
public:
    virtual ~EngineService() = default;
};

}  // namespace glintmoor
