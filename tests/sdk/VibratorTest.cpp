/*
 * Checks that vibration requests are stored with the engine's time and frame, and that a listener
 * hears them until it is removed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "sdk/Vibrator.h"

namespace glintmoor {
namespace {

TEST(SdkVibratorTest, RecordsEveryRequestWithTheEngineTimeAndTellsListeners) {
    Engine engine;
    std::vector<int> heard;
    std::size_t id = Vibrator::instance().addListener(
        [&](const Vibrator::Request& r) { heard.push_back(r.milliseconds); });
    // A step of 1/64 is exact in binary, so 32 frames add up to 0.5 seconds and 64 to 1.0 without
    // rounding drift.
    engine.runFrames(32, 1.0f / 64.0f);
    Vibrator::instance().vibrate(10);
    engine.runFrames(32, 1.0f / 64.0f);
    Vibrator::instance().vibrate(20);
    Vibrator::instance().removeListener(id);
    // Sent after the listener is gone: requests grows to three while heard stays at 10 and 20.
    Vibrator::instance().vibrate(10);

    const auto& requests = Vibrator::instance().requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].milliseconds, 10);
    EXPECT_FLOAT_EQ(requests[0].time, 0.5f);
    EXPECT_EQ(requests[0].frame, 32u);
    EXPECT_EQ(requests[1].milliseconds, 20);
    EXPECT_FLOAT_EQ(requests[1].time, 1.0f);
    EXPECT_EQ(heard, (std::vector<int>{10, 20}));
    Vibrator::instance().clearRequests();
    EXPECT_TRUE(Vibrator::instance().requests().empty());
}

}  // namespace
}  // namespace glintmoor
