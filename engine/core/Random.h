#pragma once

#include <cstdint>
#include <random>

namespace glintmoor {

// The one random generator of the game; tests and replays seed it for repeatable runs.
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
    static std::mt19937& generator();
};

}  // namespace glintmoor
