#pragma once

#include <cmath>
#include <cstdint>

namespace glintmoor {

// Time counted in whole ticks, 3,600,000 to the second. Frames of 1/30, 1/60, 1/90, 1/120, 1/144
// and 1/240 s and the physics step of 1/50 s are each a whole number of ticks, so sums of them are
// exact: ten hours of frames come to exactly ten hours (a float sum of 1/60 s is seconds off by
// then), and the frame a physics step falls due on never hangs on rounding. The engine keeps its
// clocks as counts and derives seconds from them; it never sums seconds.
struct Ticks {
    static constexpr std::int64_t kPerSecond = 3'600'000;

    // The nearest whole count. Not-a-number counts as none; spans beyond a few thousand years
    // are cut there rather than overflow.
    static std::int64_t fromSeconds(double seconds) {
        constexpr double kLimit = 1e11;
        if (!(seconds == seconds)) {
            return 0;
        }
        const double clamped = seconds < -kLimit ? -kLimit : (seconds > kLimit ? kLimit : seconds);
        return std::llround(clamped * static_cast<double>(kPerSecond));
    }
    // The nearest double to the exact seconds (both operands are exact below 2^53 ticks, about 79
    // years, and a division rounds once).
    static constexpr double toSeconds(std::int64_t ticks) {
        return static_cast<double>(ticks) / static_cast<double>(kPerSecond);
    }
};

}  // namespace glintmoor
