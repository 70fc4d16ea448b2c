/*
 * Answers time queries from the system clocks or, while the virtual clock is active, from a start
 * time plus a count of ticks. useVirtual starts that count at zero, the advance calls add to it,
 * and useSystem sends later reads back to the machine. All callers share the one state.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Ticks.h"

namespace glintmoor {
namespace {

// Counts the ticks it was moved by and derives its seconds from them, so a run of hours at a
// fixed frame stands exactly where the frames say.
struct VirtualClock {
    bool active = false;
    double startUtc = 0.0;
    std::int64_t ticks = 0;
    std::int64_t offset = 0;
};

VirtualClock& virtualClock() {
    static VirtualClock clock;
    return clock;
}

}  // namespace

double Clock::nowUtcSeconds() {
    if (virtualClock().active) {
        // A start of 1000 and ticks worth 2.5 seconds read as 1002.5.
        return virtualClock().startUtc + Ticks::toSeconds(virtualClock().ticks);
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::int64_t Clock::utcOffsetSeconds(double utcSeconds) {
    if (virtualClock().active) {
        // One offset holds for every time asked about, so a virtual run sees no daylight-saving
        // change.
        return virtualClock().offset;
    }
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    // Fills the caller's own struct, and the offset is the one in force at that instant, daylight
    // saving included.
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

double Clock::nowLocalSeconds() {
    double utc = nowUtcSeconds();
    return utc + static_cast<double>(utcOffsetSeconds(utc));
}

double Clock::monotonicSeconds() {
    if (virtualClock().active) {
        // Leaves out the start time, so it counts from zero after useVirtual.
        return Ticks::toSeconds(virtualClock().ticks);
    }
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

double Clock::wallMonotonicSeconds() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void Clock::useVirtual(double startUtcSeconds, std::int64_t offsetSeconds) {
    VirtualClock& c = virtualClock();
    c.active = true;
    c.startUtc = startUtcSeconds;
    c.offset = offsetSeconds;
    c.ticks = 0;
}

void Clock::advanceVirtual(double seconds) {
    // Rounds on every call, so many small steps can drift where whole ticks would not.
    advanceVirtualTicks(Ticks::fromSeconds(seconds));
}

void Clock::advanceVirtualTicks(std::int64_t ticks) {
    virtualClock().ticks += ticks;
}

void Clock::useSystem() {
    virtualClock().active = false;
}

bool Clock::isVirtual() {
    return virtualClock().active;
}

}  // namespace glintmoor
