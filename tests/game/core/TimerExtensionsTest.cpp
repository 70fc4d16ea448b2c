/*
 * Attaches timers to a component and steps the engine in fixed frames to see when their callbacks
 * run. A timer reports progress until its duration is over, ends without completing when its owner
 * is destroyed, and can run on real time while game time is stopped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/TimerExtensions.h"

namespace glintmoor {
namespace {

class Owner : public Component {};

class TimerExtensionsTest : public ::testing::Test {
protected:
    // A power of two, so that frame times add up without rounding.
    static constexpr float kFrame = 1.0f / 64.0f;
    Engine engine;
    Owner* owner = GameObject::create("Owner")->addComponent<Owner>();
};

TEST_F(TimerExtensionsTest, RunsAfterItsDurationWithProgress) {
    int completed = 0;
    std::vector<float> progress;
    Timer timer = TimerExtensions::AttachTimer(
        owner, 0.25f, [&] { ++completed; }, [&](float elapsed) { progress.push_back(elapsed); });
    // 0.25 seconds are 16 frames. 15 frames are too few and 17 are enough, so the test does not
    // depend on the exact frame at the boundary.
    engine.runFrames(15, kFrame);
    EXPECT_EQ(completed, 0);
    engine.runFrames(2, kFrame);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(timer.isDone());
    ASSERT_FALSE(progress.empty());
    EXPECT_GT(progress.back(), progress.front());
}

TEST_F(TimerExtensionsTest, DiesWithItsOwner) {
    bool ran = false;
    Timer timer = TimerExtensions::AttachTimer(owner, 0.1f, [&] { ran = true; });
    Object::destroy(&owner->gameObject());
    // 20 frames are 0.3125 seconds, well past the 0.1 second duration.
    engine.runFrames(20, kFrame);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(timer.isDone());
}

TEST_F(TimerExtensionsTest, RealTimeFlagIgnoresTheTimeScale) {
    bool gameTimeRan = false;
    bool realTimeRan = false;
    TimerExtensions::AttachTimer(owner, 0.1f, [&] { gameTimeRan = true; });
    TimerExtensions::AttachTimer(
        owner, 0.1f, [&] { realTimeRan = true; }, nullptr, false, true);
    engine.setTimeScale(0.0f);
    engine.runFrames(20, kFrame);
    EXPECT_FALSE(gameTimeRan);
    EXPECT_TRUE(realTimeRan);
}

}  // namespace
}  // namespace glintmoor
