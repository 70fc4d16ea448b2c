/*
 * Draws from one stream chosen afresh at each call: the current engine's, or the program's when
 * there is no engine. Seeding follows the same choice, so it affects only the stream in use at
 * that moment.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace glintmoor {

std::mt19937& Random::programGenerator() {
    static std::mt19937 stream(0u);
    return stream;
}

std::mt19937& Random::generator() {
    if (Engine* engine = Engine::currentOrNull()) {
        return engine->random();
    }
    return programGenerator();
}

void Random::seed(std::uint32_t s) {
    generator().seed(s);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Drawn by hand rather than with std::uniform_int_distribution, whose results differ between
    // standard libraries; replays must give the same levels everywhere.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Takes the top half of a 64-bit product: range(0, 10) with a draw of 2147483648 gives 5. Both
    // factors are below 2^32, so it cannot overflow.
    std::uint64_t draw = (static_cast<std::uint64_t>(generator()()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(draw));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

float Random::value() {
    return static_cast<float>(static_cast<double>(generator()()) / 4294967295.0);
}

}  // namespace glintmoor
