#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Ticks.h"
#include "engine/platform/Clock.h"

namespace glintmoor {
namespace {

constexpr std::int64_t kHour = 3600 * Ticks::kPerSecond;

// A long session on a fixed frame, as the headless driver and the browser's clock=fixed run it:
// game time, real time, the physics steps and the virtual clock all stand exactly where the
// frames say, where float sums of the frame would by then be off by seconds.
TEST(FrameTimeTest, TenHoursOfFixedFramesComeToExactlyTenHours) {
    struct Case {
        int framesPerSecond;
        int hours;
    };
    const Case cases[] = {{60, 10}, {120, 10}, {50, 10}, {144, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.framesPerSecond << " frames a second");
        Clock::useVirtual(1798761600.0, 0);
        Engine engine;
        const std::int64_t frame = Ticks::kPerSecond / c.framesPerSecond;
        ASSERT_EQ(frame * c.framesPerSecond, Ticks::kPerSecond) << "not a whole tick count";
        const std::int64_t frames = std::int64_t{c.framesPerSecond} * 3600 * c.hours;
        float floatSum = 0.0f;
        for (std::int64_t i = 0; i < frames; ++i) {
            Clock::advanceVirtualTicks(frame);
            engine.tickFor(frame);
            floatSum += 1.0f / static_cast<float>(c.framesPerSecond);
        }
        const double seconds = 3600.0 * c.hours;
        EXPECT_EQ(engine.timeTicks(), c.hours * kHour);
        EXPECT_EQ(engine.realtimeTicks(), c.hours * kHour);
        EXPECT_EQ(engine.time(), static_cast<float>(seconds));
        EXPECT_EQ(engine.realtimeSinceStartup(), static_cast<float>(seconds));
        EXPECT_EQ(engine.fixedStepCount(), static_cast<std::uint64_t>(50 * seconds));
        EXPECT_EQ(engine.fixedStepFraction(), 0.0f);
        EXPECT_EQ(Clock::monotonicSeconds(), seconds);
        EXPECT_EQ(Clock::nowUtcSeconds(), 1798761600.0 + seconds);
        // What the same frames summed in floats would have said.
        EXPECT_GT(std::abs(floatSum - static_cast<float>(seconds)), 1.0f);
        Clock::useSystem();
    }
}

// A frame taken in seconds (a measured one, or a float 1/60) rounds to the nearest tick; a slowed
// game keeps the part of a tick each frame leaves, so even a crawl moves on.
TEST(FrameTimeTest, SecondsRoundToTicksAndSlowedTimeKeepsItsRemainder) {
    Engine engine;
    engine.tick(1.0f / 60.0f);
    EXPECT_EQ(engine.realtimeTicks(), Ticks::kPerSecond / 60);
    engine.tick(-1.0f);
    EXPECT_EQ(engine.realtimeTicks(), Ticks::kPerSecond / 60);

    engine.setTimeScale(1e-5f);
    const std::int64_t before = engine.timeTicks();
    engine.runFrames(6000, 1.0f / 60.0f);  // 100 s of real time: 1 ms of game time
    EXPECT_NEAR(static_cast<double>(engine.timeTicks() - before), 0.001 * Ticks::kPerSecond, 1.0);

    engine.setTimeScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(engine.timeScale(), 1e-5f);
}

}  // namespace
}  // namespace glintmoor
