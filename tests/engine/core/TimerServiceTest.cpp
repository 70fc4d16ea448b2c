#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Timer.h"
#include "engine/core/TimerService.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using TimerServiceTest = EngineFixture;

TEST_F(TimerServiceTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    struct Case {
        float timeScale;
        bool realTime;
        std::optional<int> firesOnFrame;  // of 1/64 s frames; none within 128 frames
    };
    const Case cases[] = {
        {1.0f, false, 32}, {2.0f, false, 16}, {0.5f, false, 64}, {0.0f, false, std::nullopt},
        {1.0f, true, 32},  {0.0f, true, 32},  {2.0f, true, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realTime ? " real" : ""));
        engine.setTimeScale(c.timeScale);
        std::optional<int> firedOn;
        int frame = 0;
        Timer timer = engine.timers().registerTimer(
            0.5f, [&] { firedOn = frame; }, nullptr, false, c.realTime);
        for (frame = 1; frame <= 128; ++frame) {
            engine.tick(kFrame);
        }
        EXPECT_EQ(firedOn, c.firesOnFrame);
        EXPECT_EQ(timer.isDone(), c.firesOnFrame.has_value());
        timer.cancel();
    }
}

TEST_F(TimerServiceTest, PausedGameTimerResumesWhereItStopped) {
    int fired = 0;
    Timer timer = engine.timers().registerTimer(0.5f, [&] { ++fired; });
    frames(16);
    engine.setTimeScale(0.0f);
    frames(100);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.25f);
    engine.setTimeScale(1.0f);
    frames(15);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.isDone());
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(timer.isDone());
    EXPECT_FALSE(timer.isCancelled());
    frames(64);
    EXPECT_EQ(fired, 1) << "a one-shot timer runs once";
}

TEST_F(TimerServiceTest, TimerOfADestroyedOwnerNeverRuns) {
    struct Case {
        const char* name;
        bool destroyObject;  // the owner's object, else the owner component alone
        int destroyAfterFrames;
    };
    const Case cases[] = {
        {"object destroyed early", true, 4},
        {"component destroyed early", false, 4},
        {"destroyed in the frame before it is due", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::create("Owner");
        Recorder* owner = record(object, "O");
        bool ran = false;
        Timer timer = owner->attachTimer(0.25f, [&] { ran = true; });
        frames(c.destroyAfterFrames);
        Object::destroy(c.destroyObject ? static_cast<Object*>(object) : owner);
        frames(1);
        EXPECT_TRUE(timer.isDone());
        frames(32);
        EXPECT_FALSE(ran);
        EXPECT_TRUE(timer.isDone());
        Object::destroyImmediate(GameObject::find("Owner"));
    }
}

TEST_F(TimerServiceTest, OwnerDestroyedByAnEarlierCallbackOfTheSameFrameStopsIt) {
    Recorder* owner = record(GameObject::create("Owner"), "O");
    bool ran = false;
    engine.timers().registerTimer(0.25f, [&] { Object::destroy(owner); });
    Timer owned = owner->attachTimer(0.25f, [&] { ran = true; });
    frames(16);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(owned.isDone());
}

TEST_F(TimerServiceTest, CancelledTimerNeverRuns) {
    int completed = 0;
    int updated = 0;
    Timer timer = engine.timers().registerTimer(
        0.25f, [&] { ++completed; }, [&](float) { ++updated; });
    frames(4);
    Timer copy = timer;
    copy.cancel();
    EXPECT_TRUE(timer.isDone());
    EXPECT_TRUE(timer.isCancelled());
    frames(32);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(updated, 4);
    EXPECT_EQ(engine.timers().activeCount(), 0u);

    Timer empty;
    EXPECT_TRUE(empty.isDone());
    empty.cancel();
}

TEST_F(TimerServiceTest, ProgressCallbackGetsTheElapsedSeconds) {
    std::vector<float> seen;
    bool completed = false;
    engine.timers().registerTimer(
        0.125f,
        [&] {
            completed = true;
            seen.push_back(-1.0f);
        },
        [&](float elapsed) { seen.push_back(elapsed); });
    frames(10);
    ASSERT_TRUE(completed);
    ASSERT_EQ(seen.size(), 9u) << "eight progress calls, then completion";
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(seen[static_cast<std::size_t>(i)], (i + 1) * kFrame);
    }
    EXPECT_EQ(seen.back(), -1.0f);
}

TEST_F(TimerServiceTest, LoopedTimerRestartsAfterEachCompletion) {
    std::vector<std::uint64_t> firedOn;
    Timer timer = engine.timers().registerTimer(
        0.25f, [&] { firedOn.push_back(engine.frameCount()); }, nullptr, true);
    frames(64);
    EXPECT_EQ(firedOn, (std::vector<std::uint64_t>{16, 32, 48, 64}));
    EXPECT_FALSE(timer.isDone());
    timer.cancel();
    frames(32);
    EXPECT_EQ(firedOn.size(), 4u);
}

// The game runs at 1/60 s, and phones deliver odd frame lengths; none of them sums exactly in
// float, so these catch a timer that misses its frame by a rounding error or loses its overshoot.
constexpr float kOddFrames[] = {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.017f, 0.033f};

// The first frame whose end reaches `seconds`, counted in exact arithmetic.
int firstFrameReaching(double seconds, float frame) {
    return static_cast<int>(std::ceil(seconds / static_cast<double>(frame) - 1e-6));
}

TEST_F(TimerServiceTest, OneShotFiresOnTheFrameThatReachesItsDuration) {
    for (float frame : kOddFrames) {
        for (float duration : {1.0f, 0.5f, 0.1f}) {
            SCOPED_TRACE(testing::Message()
                         << "frame " << frame << " s, timer " << duration << " s");
            std::optional<int> firedOn;
            int n = 0;
            Timer timer = engine.timers().registerTimer(duration, [&] { firedOn = n; });
            for (n = 1; n <= 400 && !firedOn; ++n) {
                engine.tick(frame);
            }
            EXPECT_EQ(firedOn, firstFrameReaching(duration, frame));
            timer.cancel();
        }
    }
}

TEST_F(TimerServiceTest, LoopedTimerKeepsItsOvershoot) {
    // Over two seconds a 0.1 s loop completes twenty times whatever the frame length, the k-th
    // time on the frame that reaches k periods: each completion carries the time past the period
    // into the next round.
    for (float frame : kOddFrames) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " s");
        std::vector<int> firedOn;
        std::vector<int> expected;
        for (int k = 1; k <= 20; ++k) {
            expected.push_back(firstFrameReaching(0.1 * k, frame));
        }
        int n = 0;
        Timer timer = engine.timers().registerTimer(
            0.1f, [&] { firedOn.push_back(n); }, nullptr, true);
        for (n = 1; n <= expected.back(); ++n) {
            engine.tick(frame);
        }
        timer.cancel();
        EXPECT_EQ(firedOn, expected);
    }
}

TEST_F(TimerServiceTest, CallbacksMayRegisterAndCancelTimers) {
    std::vector<std::uint64_t> chained;
    int loops = 0;
    Timer self;
    // A looped timer that cancels itself on its second completion.
    self = engine.timers().registerTimer(
        0.125f,
        [&] {
            if (++loops == 2) {
                self.cancel();
            }
        },
        nullptr, true);
    // A timer whose completion registers the next one; the next starts counting a frame later.
    engine.timers().registerTimer(0.125f, [&] {
        chained.push_back(engine.frameCount());
        engine.timers().registerTimer(0.125f, [&] { chained.push_back(engine.frameCount()); });
    });
    // A timer cancelled by one that completes in the same frame, before it.
    Timer victim;
    bool victimRan = false;
    engine.timers().registerTimer(0.25f, [&] { victim.cancel(); });
    victim = engine.timers().registerTimer(0.25f, [&] { victimRan = true; });

    frames(64);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(self.isDone());
    EXPECT_EQ(chained, (std::vector<std::uint64_t>{8, 16}));
    EXPECT_FALSE(victimRan);
    EXPECT_EQ(engine.timers().activeCount(), 0u);
}

TEST_F(TimerServiceTest, TimersRunBeforeTheFramesUpdates) {
    // Timers come before the frame's updates, so a callback sees the state the last frame left.
    Recorder* r = record(GameObject::create("R"), "R");
    take();
    r->attachTimer(kFrame, [&] { journal.push_back("timer"); });
    frames(1);
    EXPECT_EQ(take(), (std::vector<std::string>{"timer", "R.start", "R.update", "R.lateUpdate"}));
}

}  // namespace
}  // namespace glintmoor
