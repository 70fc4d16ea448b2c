#pragma once

#include <cstdint>

namespace glintmoor {

// The only reader of the wall clock. Headless runs and tests switch it to a virtual clock that
// moves only when told, so a replay gives the same times on every run.
class Clock {
public:
    // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
    static double nowUtcSeconds();
    // The local clock's offset from UTC at `utcSeconds`, in seconds (east positive).
    static std::int64_t utcOffsetSeconds(double utcSeconds);
    // Seconds since 1970-01-01 00:00:00 read on the local clock: Unix time plus the offset.
    static double nowLocalSeconds();
    // Monotonic seconds for measuring frame times; virtual when the clock is.
    static double monotonicSeconds();
    // Monotonic seconds of the machine even while the clock is virtual: for pacing a recorded
    // or replayed windowed run at real speed, never for anything the game computes.
    static double wallMonotonicSeconds();

    static void useVirtual(double startUtcSeconds, std::int64_t utcOffsetSeconds);
    // Moves the virtual clock on by the nearest whole tick count (Ticks.h); drivers with a fixed
    // frame pass the frame's ticks, which are exact.
    static void advanceVirtual(double seconds);
    static void advanceVirtualTicks(std::int64_t ticks);
    static void useSystem();
    static bool isVirtual();
};

}  // namespace glintmoor
