/*
 * Runs coroutines owned by a component and checks on which frame each wait resumes and when the
 * coroutine's frame is freed. Routines and the Recorder host write to the same journal, so one
 * list shows how routine steps interleave with engine hooks; take() hands back the entries so far
 * and leaves the journal empty. A routine runs inside startRoutine up to its first wait, then
 * resumes before the updates of a later frame. It ends by returning, by being stopped or replaced
 * by name, or with its owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;
using RoutineTest = EngineFixture;

// Lives in a routine's frame and says when that frame is destroyed.
struct FrameGuard {
    // Points at a flag in the test, which must stay alive as long as the routine's frame, since
    // the destructor writes through it.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Routines take pointers, never references: they outlive the call that started them.
Routine waitOnce(Routine::Awaiter wait, Journal* journal, std::string label) {
    // Recorded during startRoutine itself, before any tick, because nothing has been awaited yet.
    journal->push_back(label + ".begin");
    co_await wait;
    journal->push_back(label + ".end");
}

// Gives two separate signals: the flag is set however the frame ends, while "end" is written only
// if the wait completes. A flag without "end" therefore means the routine was cut off while
// suspended.
Routine guarded(Journal* journal, bool* destroyed, float seconds) {
    FrameGuard guard{destroyed};
    journal->push_back("begin");
    co_await Routine::seconds(seconds);
    journal->push_back("end");
}

// Never returns, so it writes its label once at the start and once per frame until something stops
// it.
Routine ticker(Journal* journal, std::string label) {
    for (;;) {
        journal->push_back(label);
        co_await Routine::nextFrame();
    }
}

TEST_F(RoutineTest, EachWaitResumesOnTheRightFrame) {
    struct Case {
        const char* name;
        // A factory rather than a ready awaiter, so each case builds its wait after its time scale
        // has been set.
        std::function<Routine::Awaiter()> wait;
        float timeScale;
        std::optional<int> resumesOnFrame;  // of 1/64 s frames; none within 128 frames
    };
    // A wait of 0.25 s is 16 frames of 1/64 s. At double speed each frame adds 1/32 s of game
    // time, so 8 frames are enough, while real time ignores the scale. Zero seconds still gives up
    // one frame.
    const Case cases[] = {
        {"next frame", [] { return Routine::nextFrame(); }, 1.0f, 1},
        {"next frame while paused", [] { return Routine::nextFrame(); }, 0.0f, 1},
        {"game seconds", [] { return Routine::seconds(0.25f); }, 1.0f, 16},
        {"game seconds, double speed", [] { return Routine::seconds(0.25f); }, 2.0f, 8},
        {"game seconds while paused", [] { return Routine::seconds(0.25f); }, 0.0f, std::nullopt},
        {"real seconds while paused", [] { return Routine::realSeconds(0.25f); }, 0.0f, 16},
        {"real seconds, double speed", [] { return Routine::realSeconds(0.25f); }, 2.0f, 16},
        {"zero seconds", [] { return Routine::seconds(0.0f); }, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.setTimeScale(c.timeScale);
        GameObject* object = GameObject::create("Host");
        Recorder* host = record(object, "H");
        take();
        host->startRoutine("r", waitOnce(c.wait(), &journal, "r"));
        EXPECT_EQ(take(), (Journal{"r.begin"})) << "runs at once up to its first wait";
        std::optional<int> resumedOn;
        for (int frame = 1; frame <= 128 && !resumedOn; ++frame) {
            engine.tick(kFrame);
            // Looks into the journal without take(), so entries stay in place while the loop polls
            // for the end.
            if (std::count(journal.begin(), journal.end(), "r.end") > 0) {
                resumedOn = frame;
            }
        }
        EXPECT_EQ(resumedOn, c.resumesOnFrame);
        // The name is freed once the routine returns; only the paused game wait, which never
        // resumes, still counts as running.
        EXPECT_EQ(host->isRoutineRunning("r"), !c.resumesOnFrame.has_value());
        Object::destroyImmediate(object);
        journal.clear();
    }
}

TEST_F(RoutineTest, SecondsWaitEndsOnTheFrameThatReachesIt) {
    // The game's 1/60 s and odd phone frame lengths, none of which sums exactly in float.
    for (float frame : {1.0f / 60.0f, 1.0f / 30.0f, 1.0f / 144.0f, 0.017f, 0.033f}) {
        SCOPED_TRACE(testing::Message() << "frame " << frame << " s");
        GameObject* object = GameObject::create("Host");
        Recorder* host = record(object, "H");
        host->startRoutine("r", waitOnce(Routine::seconds(1.0f), &journal, "r"));
        std::optional<int> resumedOn;
        for (int n = 1; n <= 200 && !resumedOn; ++n) {
            engine.tick(frame);
            if (std::count(journal.begin(), journal.end(), "r.end") > 0) {
                resumedOn = n;
            }
        }
        // Divides in double and rounds up: 1 / 0.017 is about 58.8, so frame 59, and 1 / 0.033 is
        // about 30.3, so frame 31. The small subtraction keeps a quotient just above a whole
        // number from adding a frame.
        EXPECT_EQ(resumedOn, static_cast<int>(std::ceil(1.0 / static_cast<double>(frame) - 1e-6)));
        Object::destroyImmediate(object);
        journal.clear();
    }
}

TEST_F(RoutineTest, NextFrameStartedInsideAFrameWaitsForTheFollowingOne) {
    Recorder* host = record(GameObject::create("Host"), "H");
    host->on("update", [&](Recorder& self) {
        // Clears the hook so the routine is started once; otherwise the second frame's update
        // would start it again. Recorder runs a copy of the action, so replacing it from inside is
        // fine.
        self.on("update", nullptr);
        self.startRoutine("r", waitOnce(Routine::nextFrame(), &journal, "r"));
    });
    frames(1);
    EXPECT_EQ(take(),
              (Journal{"H.awake", "H.onEnable", "H.start", "H.update", "r.begin", "H.lateUpdate"}));
    frames(1);
    EXPECT_EQ(take(), (Journal{"r.end", "H.update", "H.lateUpdate"}))
        << "resumes before the updates of the next frame";
}

TEST_F(RoutineTest, UntilResumesOnTheFirstFrameThePredicateHolds) {
    Recorder* host = record(GameObject::create("Host"), "H");
    take();
    bool open = false;
    int checks = 0;
    // The predicate reads the test's locals by reference on each later frame, so they have to
    // outlive the routine.
    host->startRoutine("r", waitOnce(Routine::until([&] {
                                         ++checks;
                                         return open;
                                     }),
                                     &journal, "r"));
    frames(5);
    // Five frames give exactly five checks: the predicate is tried once per frame and not at the
    // moment the wait begins.
    EXPECT_EQ(checks, 5);
    EXPECT_TRUE(host->isRoutineRunning("r"));
    open = true;
    frames(1);
    EXPECT_FALSE(host->isRoutineRunning("r"));
    // Further frames must leave the count at 6, since a wait that has ended no longer polls its
    // predicate.
    frames(3);
    EXPECT_EQ(checks, 6);
    Journal j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "r.end"), 1);
}

TEST_F(RoutineTest, StopByNameEndsOnlyThatRoutine) {
    Recorder* host = record(GameObject::create("Host"), "H");
    host->startRoutine("a", ticker(&journal, "a"));
    host->startRoutine("b", ticker(&journal, "b"));
    frames(1);
    take();
    host->stopRoutine("a");
    // Stopping a name that is not running does nothing, and in particular leaves "b" alone.
    host->stopRoutine("never started");
    EXPECT_FALSE(host->isRoutineRunning("a"));
    EXPECT_TRUE(host->isRoutineRunning("b"));
    frames(2);
    EXPECT_EQ(take(), (Journal{"b", "H.update", "H.lateUpdate", "b", "H.update", "H.lateUpdate"}));

    // Only "b" is left at this point, and its label must be missing from the next frame.
    host->stopAllRoutines();
    frames(1);
    EXPECT_EQ(take(), (Journal{"H.update", "H.lateUpdate"}));
}

TEST_F(RoutineTest, RoutineFrameIsDestroyedWithItsOwner) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> end;
    };
    // Covers both deferred and immediate destruction, the loss of just the owning component, and
    // deactivation either directly or through the parent.
    const Case cases[] = {
        {"object destroyed", [](GameObject& o) { Object::destroy(&o); }},
        {"owner component destroyed",
         [](GameObject& o) { Object::destroy(o.getComponent<Recorder>()); }},
        {"object destroyed at once", [](GameObject& o) { Object::destroyImmediate(&o); }},
        {"object deactivated", [](GameObject& o) { o.setActive(false); }},
        {"parent deactivated",
         [](GameObject& o) { o.transform().parent()->gameObject().setActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::create("Parent");
        GameObject* object = GameObject::create("Host", &parent->transform());
        Recorder* host = record(object, "H");
        bool destroyed = false;
        // The wait is due 16 frames after this, so the four frames that follow leave the routine
        // suspended when the owner goes away.
        host->startRoutine("r", guarded(&journal, &destroyed, 0.25f));
        frames(4);
        take();
        c.end(*object);
        // Object::destroy takes effect during a frame, so the flag is read only after one has
        // passed.
        frames(1);
        EXPECT_TRUE(destroyed);
        // Runs well past the frame on which the wait was due, to show that nothing resumes a
        // destroyed routine.
        frames(32);
        Journal j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "end"), 0);
        Object::destroyImmediate(parent);
    }
    EXPECT_EQ(engine.routines().count(), 0u);
}

// Stopping the running routine cannot free the frame it is executing in, so the body carries on to
// its next wait. It writes "after stop", suspends, and is destroyed there; "never" is not reached.
Routine stopsItself(Component* self, Journal* journal, bool* destroyed) {
    FrameGuard guard{destroyed};
    journal->push_back("before");
    co_await Routine::nextFrame();
    self->stopRoutine("self");
    journal->push_back("after stop");
    co_await Routine::nextFrame();
    journal->push_back("never");
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    Recorder* host = record(GameObject::create("Host"), "H");
    take();
    bool destroyed = false;
    host->startRoutine("self", stopsItself(host, &journal, &destroyed));
    frames(4);
    // "after stop" comes before H.start because routines resume ahead of the first frame's start
    // and update hooks.
    EXPECT_EQ(take(),
              (Journal{"before", "after stop", "H.start", "H.update", "H.lateUpdate", "H.update",
                       "H.lateUpdate", "H.update", "H.lateUpdate", "H.update", "H.lateUpdate"}));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(host->isRoutineRunning("self"));
}

TEST_F(RoutineTest, StartingUnderARunningNameReplacesTheOldRoutine) {
    Recorder* host = record(GameObject::create("Host"), "H");
    take();
    bool firstDestroyed = false;
    bool secondDestroyed = false;
    host->startRoutine("r", guarded(&journal, &firstDestroyed, 0.25f));
    frames(8);
    host->startRoutine("r", guarded(&journal, &secondDestroyed, 0.25f));
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    // The first routine was due on frame 16 and the second, started after frame 8, on frame 24.
    // These 15 frames reach frame 23, so an "end" now could only come from the replaced routine.
    frames(15);
    Journal j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "begin"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "end"), 0) << "the first would have ended by now";
    frames(1);
    j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "end"), 1);
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(engine.routines().count(), 0u);
}

// Each generation starts its successor under the name it is itself running under, then returns.
// The replacement must not destroy the caller's frame in the middle of that call.
Routine restartsItself(Component* self, Journal* journal, int generation) {
    journal->push_back("gen" + std::to_string(generation));
    co_await Routine::nextFrame();
    if (generation < 3) {
        self->startRoutine("loop", restartsItself(self, journal, generation + 1));
    }
}

TEST_F(RoutineTest, RoutineMayRestartItselfUnderItsOwnName) {
    Recorder* host = record(GameObject::create("Host"), "H");
    take();
    host->startRoutine("loop", restartsItself(host, &journal, 1));
    // gen1 is written at the start, gen2 in frame 1 and gen3 in frame 2; the last routine returns
    // in frame 3, so five frames leave room for a stray extra generation.
    frames(5);
    Journal j = take();
    // Drops the host's own hooks, keeping the entries that begin with "gen".
    std::erase_if(j, [](const std::string& s) { return s.rfind("gen", 0) != 0; });
    EXPECT_EQ(j, (Journal{"gen1", "gen2", "gen3"}));
    EXPECT_FALSE(host->isRoutineRunning("loop"));
    EXPECT_EQ(engine.routines().count(), 0u);
}

}  // namespace
}  // namespace glintmoor
