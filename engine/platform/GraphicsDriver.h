#pragma once

namespace glintmoor {

// The system's GL driver libraries, which SDL and EGL load on demand and unload when the last
// context goes.
class GraphicsDriver {
public:
    // Keeps the Mesa driver libraries loaded until the process ends. Call before the first GL
    // context. Unloading them at exit leaves their allocations owned by code that no longer
    // exists, which leak checkers then blame on us; staying loaded also spares tests that make
    // one context after another from loading the driver again each time. Harmless where the
    // libraries are named differently (a phone): nothing is found, nothing is pinned.
    static void pinLoaded();
    // Points Mesa's shader cache at the game's own cache folder, unless the environment already
    // names one, so the shaders compiled by one start are loaded by the next instead of being
    // compiled again on the first frames. Mesa reads the variable when the first context is
    // made: call before it.
    static void useOwnShaderCache();
};

}  // namespace glintmoor
