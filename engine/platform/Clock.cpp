/*
 * Answers time queries from the system clocks or from a virtual clock, chosen on each call by one
 * shared active flag. useVirtual sets the virtual start and offset, and advanceVirtual then moves
 * its UTC and monotonic times together. wallMonotonicSeconds ignores the flag.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <ctime>

namespace glintmoor {
namespace {

struct VirtualClock {
    bool active = false;
    double utc = 0.0;
    double monotonic = 0.0;
    std::int64_t offset = 0;
};

VirtualClock& virtualClock() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static VirtualClock clock;
    return clock;
}

}  // namespace

double Clock::nowUtcSeconds() {
    if (virtualClock().active) {
        return virtualClock().utc;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

std::int64_t Clock::utcOffsetSeconds(double utcSeconds) {
    // The virtual offset is the same for every instant, with no daylight-saving change.
    if (virtualClock().active) {
        return virtualClock().offset;
    }
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

double Clock::nowLocalSeconds() {
    // Read once, so the offset belongs to the same instant it is added to: 1000.5 with an offset
    // of 3600 gives 4600.5.
    double utc = nowUtcSeconds();
    return utc + static_cast<double>(utcOffsetSeconds(utc));
}

double Clock::monotonicSeconds() {
    if (virtualClock().active) {
        return virtualClock().monotonic;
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
    c.utc = startUtcSeconds;
    c.offset = offsetSeconds;
    // Monotonic time restarts at zero here, so a difference between readings from before and after
    // the switch means nothing.
    c.monotonic = 0.0;
}

void Clock::advanceVirtual(double seconds) {
    VirtualClock& c = virtualClock();
    c.utc += seconds;
    c.monotonic += seconds;
}

void Clock::useSystem() {
    virtualClock().active = false;
}

bool Clock::isVirtual() {
    return virtualClock().active;
}

}  // namespace glintmoor
