/*
 * Builds small scenes of Recorder components, advances the engine and compares the journal with
 * the exact order of hooks expected. Taking the journal also empties it, so an expectation covers
 * just the hooks written since the last take. The first tests fix the order of passes within a
 * frame and the tie between frame time and physics steps. The later ones fix when awake, onEnable
 * and start run for objects that are inactive, built inside a ConstructionScope or created from
 * another component's hook.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;
using EngineLifecycleTest = EngineFixture;

// The creation hooks run inside addComponent, so they are in the journal before any tick. Setting
// journalsFixedSteps puts fixedUpdate in the journal as well; tests that leave it unset expect no
// fixed steps there, even in frames that run one.
TEST_F(EngineLifecycleTest, CreationHooksRunAtOnceAndStartRunsOnceBeforeTheFirstUpdate) {
    GameObject* object = GameObject::create("A");
    record(object, "A")->journalsFixedSteps = true;
    EXPECT_EQ(take(), (Journal{"A.awake", "A.onEnable"}));

    // One fixed step per frame at 0.02 s frames.
    engine.tick(0.02f);
    EXPECT_EQ(take(), (Journal{"A.start", "A.update", "A.fixedUpdate", "A.lateUpdate"}));
    engine.tick(0.02f);
    EXPECT_EQ(take(), (Journal{"A.update", "A.fixedUpdate", "A.lateUpdate"}));
}

TEST_F(EngineLifecycleTest, EachPassRunsOverAllComponentsBeforeTheNext) {
    Recorder* a = record(GameObject::create("A"), "A");
    Recorder* b = record(GameObject::create("B"), "B");
    a->journalsFixedSteps = b->journalsFixedSteps = true;
    float fixedDelta = 0.0f;
    // Inside a fixed step, Time::deltaTime() gives the length of the step, so it has to be read
    // from within the hook.
    a->on("fixedUpdate", [&](Recorder&) { fixedDelta = Time::deltaTime(); });
    take();

    // Start is a pass of its own too: B starts before A gets its first update.
    engine.tick(0.02f);
    EXPECT_EQ(take(), (Journal{"A.start", "B.start", "A.update", "B.update", "A.fixedUpdate",
                               "B.fixedUpdate", "A.lateUpdate", "B.lateUpdate"}));
    EXPECT_FLOAT_EQ(fixedDelta, Engine::kFixedDeltaTime);
}

// One engine runs all the cases, so time left over from one would spill into the next. Each case
// therefore covers a whole number of 0.02 s steps: 120 frames of 1/60 s at half speed are 1 s of
// game time, or 50 steps.
TEST_F(EngineLifecycleTest, PhysicsStepsFollowGameTimeAtAFixedStep) {
    struct Case {
        float frameSeconds;
        float timeScale;
        int frames;
        int expectedSteps;
        // The most steps a single frame may run. A 0.05 s frame is worth 2.5 steps, so frames run
        // 2 or 3 of them as the remainder carries over, and the maximum is 3.
        int maxStepsInAFrame;
    };
    // In the last case each 1 s frame is cut to 1/3 s. Three of them make 1 s, or 50 steps, at 16
    // or 17 a frame.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50, 1},    // 0 or 1 a frame, 50 a second
        {1.0f / 60.0f, 1.0f, 600, 500, 1},  // no drift over ten seconds
        {1.0f / 60.0f, 0.0f, 60, 0, 0},     // paused
        {1.0f / 60.0f, 0.5f, 120, 50, 1},   // slow motion
        {0.05f, 1.0f, 20, 50, 3},           // a slow device catches up
        {0.25f, 1.0f, 8, 100, 13},          // even at 4 frames a second
        {1.0f, 1.0f, 3, 50, 17},            // a hitch counts as a third of a second
    };
    Recorder* probe = record(GameObject::create("Probe"), "P");
    int stepsThisFrame = 0;
    int maxSteps = 0;
    // The update pass comes before the frame's fixed steps, so resetting the counter here makes it
    // count per frame.
    probe->on("update", [&](Recorder&) { stepsThisFrame = 0; });
    probe->on("fixedUpdate", [&](Recorder&) { maxSteps = std::max(maxSteps, ++stepsThisFrame); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames at scale " << c.timeScale);
        engine.setTimeScale(c.timeScale);
        // The probe lives through every case, so its totals are compared as differences.
        int before = probe->count("fixedUpdate");
        int updatesBefore = probe->count("update");
        maxSteps = 0;
        engine.runFrames(c.frames, c.frameSeconds);
        EXPECT_EQ(probe->count("fixedUpdate") - before, c.expectedSteps);
        EXPECT_EQ(maxSteps, c.maxStepsInAFrame);
        // Update runs once a frame whatever the scale, even when paused.
        EXPECT_EQ(probe->count("update") - updatesBefore, c.frames);
        journal.clear();
    }
}

TEST_F(EngineLifecycleTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    frames(8);
    engine.setTimeScale(0.0f);
    frames(8);
    // Only the first 8 frames move game time, giving 0.125 s, while real time covers all 16,
    // giving 0.25 s.
    EXPECT_FLOAT_EQ(Time::time(), 8 * kFrame);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 16 * kFrame);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);

    // A negative scale is clamped to zero, so game time cannot run backwards.
    engine.setTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(EngineLifecycleTest, ComponentOnAnInactiveObjectWaitsForActivation) {
    GameObject* parent = GameObject::create("Parent");
    GameObject* child = GameObject::create("Child", &parent->transform());
    // Deactivated before the recorders are added, since adding one to an active object would wake
    // it at once. The child is never switched off itself; it is inactive through its parent.
    parent->setActive(false);
    record(parent, "P");
    record(child, "C");
    frames(3);
    EXPECT_TRUE(journal.empty());

    parent->setActive(true);
    // Activation wakes the parent's component before the child's, and enables each one right after
    // its awake.
    EXPECT_EQ(take(), (Journal{"P.awake", "P.onEnable", "C.awake", "C.onEnable"}));
    frames(1);
    EXPECT_EQ(take(), (Journal{"P.start", "C.start", "P.update", "C.update", "P.lateUpdate",
                               "C.lateUpdate"}));
}

TEST_F(EngineLifecycleTest, ComponentAddedDuringUpdateWakesAtOnceAndStartsNextFrame) {
    GameObject* object = GameObject::create("A");
    Recorder* a = record(object, "A");
    a->on("update", [&](Recorder& self) {
        // Clears the action first, so that B is created in the first frame only.
        self.on("update", nullptr);
        record(GameObject::create("B"), "B");
    });
    take();
    frames(1);
    // B has not started yet, so it gets no lateUpdate in the frame that created it.
    EXPECT_EQ(take(), (Journal{"A.start", "A.update", "B.awake", "B.onEnable", "A.lateUpdate"}));
    frames(1);
    EXPECT_EQ(take(), (Journal{"B.start", "A.update", "B.update", "A.lateUpdate", "B.lateUpdate"}));
}

// A component that records whether a sibling was already present when it woke.
class SiblingProbe : public Component {
public:
    // The journal is borrowed and must outlive the component.
    explicit SiblingProbe(std::vector<std::string>* journal) : journal_(journal) {}
    void awake() override {
        journal_->push_back(gameObject().getComponent<Recorder>() != nullptr ? "probe.sibling"
                                                                             : "probe.alone");
    }

private:
    std::vector<std::string>* journal_;
};

TEST_F(EngineLifecycleTest, ConstructionScopeWakesInCreationOrderWithSiblingsPresent) {
    {
        // While a scope is open, added components are held back. They wake when the outermost
        // scope closes, in the order they were added.
        Engine::ConstructionScope outer;
        GameObject* x = GameObject::create("X");
        x->addComponent<SiblingProbe>(&journal);
        {
            // Closing this inner scope wakes nothing, because the outer one is still open.
            Engine::ConstructionScope inner;
            record(x, "A");
        }
        record(GameObject::create("Y"), "B");
        EXPECT_TRUE(journal.empty());
    }
    // The probe was added before A yet finds it, since by the time anything wakes the whole scene
    // is built.
    EXPECT_EQ(take(), (Journal{"probe.sibling", "A.awake", "A.onEnable", "B.awake", "B.onEnable"}));
}

TEST_F(EngineLifecycleTest, ConstructionScopeHoldsBackAnObjectActivatedInsideIt) {
    {
        Engine::ConstructionScope scope;
        GameObject* x = GameObject::create("X");
        x->setActive(false);
        x->addComponent<SiblingProbe>(&journal);
        // Outside a scope this would wake the probe at once, before A exists, and the journal
        // would begin with "probe.alone".
        x->setActive(true);
        record(x, "A");
    }
    EXPECT_EQ(take(), (Journal{"probe.sibling", "A.awake", "A.onEnable"}));
}

TEST_F(EngineLifecycleTest, ObjectBuiltInsideACreationHookWakesBeforeTheHookReturns) {
    {
        Engine::ConstructionScope scope;
        Recorder* a = record(GameObject::create("X"), "A");
        // The action can still be set here because the open scope has held A's awake back.
        a->on("awake", [&](Recorder&) {
            {
                // This scope opens while the outer one is waking its components. It must wake S
                // when it closes and not queue it behind B, so that a hook can use what it has
                // just built.
                Engine::ConstructionScope nested;
                record(GameObject::create("Spawned"), "S");
            }
            journal.push_back("A.awake-returns");
        });
        record(GameObject::create("Y"), "B");
    }
    EXPECT_EQ(take(), (Journal{"A.awake", "S.awake", "S.onEnable", "A.awake-returns", "A.onEnable",
                               "B.awake", "B.onEnable"}));
}

TEST_F(EngineLifecycleTest, CreationHookAddingASiblingDuringActivationEnablesItOnce) {
    GameObject* object = GameObject::create("X");
    object->setActive(false);
    Recorder* a = record(object, "A");
    // B is added while the activation of X is still under way. Adding it wakes and enables it at
    // once, and the activation must then not enable it a second time.
    a->on("awake", [&](Recorder& self) { record(&self.gameObject(), "B"); });
    object->setActive(true);
    EXPECT_EQ(take(), (Journal{"A.awake", "B.awake", "B.onEnable", "A.onEnable"}));
}

}  // namespace
}  // namespace glintmoor
