#pragma once

#include <cstdint>

namespace glintmoor {

// Game time (follows the time scale) and real time of the running engine.
class Time {
public:
    static float time();
    // The frame's game-time step; inside a physics step, the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();
    // The same to the tick: for the difference of two readings late in a long session, where the
    // float keeps only milliseconds.
    static double realtimeSinceStartupAsDouble();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static std::uint64_t frameCount();
};

}  // namespace glintmoor
