/*
 * Checks that work posted to the dispatcher from any thread is held back until a frame ticks, then
 * runs on the thread that ticks it. Worker threads only call post; the queued lambdas write to the
 * test's locals when frames() drives the engine, so those locals must outlive that frame. The
 * second test posts from inside a running action to pin down which frame the nested one lands on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using MainThreadDispatcherTest = EngineFixture;

TEST_F(MainThreadDispatcherTest, ActionsPostedFromOtherThreadsRunOnTheNextTickOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 250;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Only the main thread touches these: the actions run there.
    std::vector<std::vector<int>> seen(kThreads);
    int offMainThread = 0;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are captured by value because both loops move on, and the worker's
                // lambda is gone, before the action runs.
                MainThreadDispatcher::instance().post([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) {
                        ++offMainThread;
                    }
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
        });
    }
    // Joining first guarantees that all 1000 posts are queued before the frame, so one tick has to
    // run them all.
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& s : seen) {
        EXPECT_TRUE(s.empty()) << "nothing runs before the frame";
    }

    frames(1);
    EXPECT_EQ(offMainThread, 0);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(s[static_cast<std::size_t>(i)], i)
                << "each thread's actions keep their order";
        }
    }
    frames(1);
    EXPECT_EQ(seen[0].size(), static_cast<std::size_t>(kPerThread)) << "each action runs once";
}

TEST_F(MainThreadDispatcherTest, ActionPostedWhileRunningWaitsForTheNextFrame) {
    std::vector<std::uint64_t> ranOn;
    // The outer action runs in frame 1 and its nested post in frame 2; frame 3 would expose a
    // repeat.
    MainThreadDispatcher::instance().post([&] {
        ranOn.push_back(engine.frameCount());
        MainThreadDispatcher::instance().post([&] { ranOn.push_back(engine.frameCount()); });
    });
    frames(3);
    EXPECT_EQ(ranOn, (std::vector<std::uint64_t>{1, 2}));
}

}  // namespace
}  // namespace glintmoor
