#pragma once

#include <cstdint>
#include <random>

namespace glintmoor {

// The game's random draws; tests and replays seed them for repeatable runs. While an engine runs
// they come from its own stream (Engine::random), which starts where the program's stood.
class Random {
public:
    static void seed(std::uint32_t seed);
    // A uniformly drawn integer in [minInclusive, maxExclusive); minInclusive when the range
    // is empty.
    static int range(int minInclusive, int maxExclusive);
    // A uniformly drawn float in [min, max].
    static float range(float min, float max);
    // A uniformly drawn float in [0, 1].
    static float value();
    // The running engine's stream, else the program's.
    static std::mt19937& generator();
    // The program's stream: what an engine starts from.
    static std::mt19937& programGenerator();
};

}  // namespace glintmoor
