/*
 * Follows objects and components from a destroy request to their removal, using journals for the
 * hooks and Ref handles to see when the target is gone. A plain destroy only marks its target:
 * lookups stop finding it and its frame hooks cease, but the memory stays until the end of the
 * frame, when onDisable and onDestroy run. The immediate form does all of this inside the call.
 * Raw pointers must not be used after that point, so the tests switch to Ref, which then compares
 * equal to null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;
using DestroyTest = EngineFixture;

TEST_F(DestroyTest, ObjectDestroyedDuringUpdateIsSkippedForTheRestOfTheFrameAndGoneAfterIt) {
    Recorder* a = record(GameObject::create("A"), "A");
    GameObject* b = GameObject::create("B");
    // Fixed steps are journaled only on request, which keeps them out of the expectations of the
    // other tests.
    a->journalsFixedSteps = true;
    record(b, "B")->journalsFixedSteps = true;
    Ref<GameObject> refB(b);
    frames(1);
    take();

    bool seenDuringFrame = false;
    a->on("update", [&](Recorder&) {
        Object::destroy(b);
        // Within the frame the object is doomed but still in memory: the Ref holds and the raw
        // pointer may be used, while searching by name or by component type no longer finds it.
        seenDuringFrame = refB != nullptr && refB->isDestroying() &&
                          GameObject::find("B") == nullptr &&
                          b->getComponent<Recorder>() == nullptr;
    });
    // One tick of 0.02 s gives one fixed step here, so a fixedUpdate of the doomed object would
    // show up if it were not skipped.
    engine.tick(0.02f);
    EXPECT_TRUE(seenDuringFrame);
    EXPECT_EQ(take(),
              (Journal{"A.update", "A.fixedUpdate", "A.lateUpdate", "B.onDisable", "B.onDestroy"}));
    EXPECT_EQ(refB, nullptr);
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(DestroyTest, ObjectDestroyedAfterItsUpdateMissesItsLaterPasses) {
    GameObject* a = GameObject::create("A");
    record(a, "A")->journalsFixedSteps = true;
    Recorder* b = record(GameObject::create("B"), "B");
    b->journalsFixedSteps = true;
    frames(1);
    take();
    b->on("update", [&](Recorder&) { Object::destroy(a); });
    engine.tick(0.02f);
    // The first object had its update before it was doomed. It misses fixedUpdate and lateUpdate,
    // and its destroy hooks come after the other object's last pass.
    EXPECT_EQ(take(), (Journal{"A.update", "B.update", "B.fixedUpdate", "B.lateUpdate",
                               "A.onDisable", "A.onDestroy"}));
}

TEST_F(DestroyTest, DestroyingAParentTakesTheWholeSubtree) {
    GameObject* root = GameObject::create("Root");
    GameObject* child = GameObject::create("Child", &root->transform());
    GameObject* grandchild = GameObject::create("Grandchild", &child->transform());
    GameObject* other = GameObject::create("Other");
    Recorder* recorders[] = {record(root, "R"), record(child, "C"), record(grandchild, "G")};
    Ref<GameObject> refs[] = {root, child, grandchild};
    Ref<Recorder> componentRef(recorders[2]);
    take();

    Object::destroy(root);
    // The marks are set on the whole subtree at once. These raw pointers may be read only before
    // the next frame, which frees the recorders.
    for (Recorder* r : recorders) {
        EXPECT_TRUE(r->isDestroying()) << r->label();
    }
    frames(1);
    for (const auto& ref : refs) {
        EXPECT_EQ(ref, nullptr);
    }
    EXPECT_EQ(componentRef, nullptr);
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_EQ(GameObject::find("Other"), other);
    for (const char* label : {"R", "C", "G"}) {
        std::string prefix(label);
        // Hooks are counted and not compared as a list, so the order within the subtree stays
        // open. No update may appear, because the objects were doomed before their first frame.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), prefix + ".onDisable"), 1) << label;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), prefix + ".onDestroy"), 1) << label;
        EXPECT_EQ(std::count(journal.begin(), journal.end(), prefix + ".update"), 0) << label;
    }
}

TEST_F(DestroyTest, DestroyWithADelayWaitsThatMuchGameTime) {
    GameObject* object = GameObject::create("Doomed");
    Ref<GameObject> ref(object);
    Object::destroy(object, 0.5f);

    // The delay runs on scaled time, so frames at scale 0 do not use it up, and until it has
    // passed the object is not even marked.
    engine.setTimeScale(0.0f);
    frames(64);
    EXPECT_NE(ref, nullptr);
    EXPECT_FALSE(ref->isDestroying());

    engine.setTimeScale(1.0f);
    // The object survives 31 running frames and goes on the 32nd, which fits 0.5 s at 1/64 s a
    // frame.
    frames(31);
    EXPECT_NE(ref, nullptr);
    frames(1);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(DestroyTest, DelayedDestroyOfAnAlreadyDestroyedObjectIsHarmless) {
    GameObject* object = GameObject::create("Doomed");
    Object::destroy(object, 0.25f);
    Object::destroy(object);
    // The immediate request removes the object at the end of the first frame. The remaining frames
    // run past the 0.25 s, when the delayed request comes due for an object that no longer exists.
    frames(32);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyImmediateRemovesAtOnceEvenDuringAnotherComponentsUpdate) {
    Recorder* a = record(GameObject::create("A"), "A");
    a->journalsFixedSteps = true;
    GameObject* b = GameObject::create("B");
    GameObject* bChild = GameObject::create("BChild", &b->transform());
    record(b, "B")->journalsFixedSteps = true;
    Ref<GameObject> refB(b);
    Ref<GameObject> refChild(bChild);
    frames(1);
    take();

    a->on("update", [&](Recorder& self) {
        // Clears the hook so that a later update does not run it again with a pointer that dangles
        // after the next line.
        self.on("update", nullptr);
        Object::destroyImmediate(b);
        // Written from inside the hook, so the journal shows that both destroy hooks had run and
        // both handles were null before the call returned.
        journal.push_back(refB == nullptr && refChild == nullptr ? "gone" : "still there");
    });
    engine.tick(0.02f);
    // The update pass goes on after an object has vanished in the middle of it: the first object
    // still gets its fixed step and its lateUpdate.
    EXPECT_EQ(take(), (Journal{"A.update", "B.onDisable", "B.onDestroy", "gone", "A.fixedUpdate",
                               "A.lateUpdate"}));
    EXPECT_EQ(engine.objectCount(), 1u);
}

TEST_F(DestroyTest, DestroyingOneComponentLeavesTheRestOfTheObject) {
    GameObject* object = GameObject::create("Host");
    Recorder* a = record(object, "A");
    Recorder* b = record(object, "B");
    Ref<Recorder> refA(a);
    frames(1);
    take();

    Object::destroy(a);
    // The doomed component is skipped at once, so the lookup returns the next one of the same type
    // although the first is still in memory.
    EXPECT_EQ(object->getComponent<Recorder>(), b);
    frames(1);
    EXPECT_EQ(take(), (Journal{"B.update", "B.lateUpdate", "A.onDisable", "A.onDestroy"}));
    EXPECT_EQ(refA, nullptr);
    EXPECT_EQ(object->components().size(), 1u);
    EXPECT_EQ(object->getComponents<Recorder>(), (std::vector<Recorder*>{b}));
}

// Each route mixes two requests that could both trigger the same hook. Whatever the order,
// destruction must add no second onDisable to one that already ran, and onDestroy must run once.
TEST_F(DestroyTest, DisableAndDestroyHooksRunOnceWhateverTheRouteToDestruction) {
    struct Case {
        const char* name;
        // Gets the object carrying the recorder and its parent.
        std::function<void(GameObject& object, GameObject& parent)> act;
        int onDisable;
        int onDestroy;
    };
    const Case cases[] = {
        {"destroyed twice",
         [](GameObject& o, GameObject&) {
             Object::destroy(&o);
             Object::destroy(&o);
         },
         1, 1},
        {"child then parent",
         [](GameObject& o, GameObject& p) {
             Object::destroy(&o);
             Object::destroy(&p);
         },
         1, 1},
        {"parent then child",
         [](GameObject& o, GameObject& p) {
             Object::destroy(&p);
             Object::destroy(&o);
         },
         1, 1},
        {"deactivated, then destroyed",
         [](GameObject& o, GameObject&) {
             o.setActive(false);
             Object::destroy(&o);
         },
         1, 1},
        {"component disabled, then destroyed",
         [](GameObject& o, GameObject&) {
             o.getComponent<Recorder>()->setEnabled(false);
             Object::destroy(&o);
         },
         1, 1},
        {"destroy, then destroyImmediate",
         [](GameObject& o, GameObject&) {
             Object::destroy(&o);
             Object::destroyImmediate(&o);
         },
         1, 1},
        {"component and object destroyed together",
         [](GameObject& o, GameObject&) {
             Object::destroy(o.getComponent<Recorder>());
             Object::destroy(&o);
         },
         1, 1},
        {"disabled during its own destroy hook",
         [](GameObject& o, GameObject&) {
             // By the time onDestroy runs, onDisable has already been called, so switching the
             // object off in here must not call it again.
             o.getComponent<Recorder>()->on("onDestroy",
                                            [](Recorder& r) { r.gameObject().setActive(false); });
             Object::destroy(&o);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::create("Parent");
        GameObject* object = GameObject::create("Object", &parent->transform());
        // Two of the cases destroy the parent themselves. The handle is null by the end of those,
        // where a raw pointer would dangle in the cleanup call.
        Ref<GameObject> parentRef(parent);
        record(object, "R");
        frames(1);
        take();
        c.act(*object, *parent);
        // A second frame gives a repeated hook the chance to show up.
        frames(2);
        Journal j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "R.onDisable"), c.onDisable);
        EXPECT_EQ(std::count(j.begin(), j.end(), "R.onDestroy"), c.onDestroy);
        Object::destroyImmediate(parentRef.get());
    }
}

TEST_F(DestroyTest, ComponentThatNeverWokeGetsNoHooks) {
    GameObject* object = GameObject::create("Sleeper");
    // Switched off before the recorder is added, so awake never runs. Hooks for disabling and
    // destroying are owed only to components that woke, but the object itself is still removed.
    object->setActive(false);
    record(object, "R");
    Object::destroy(object);
    frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyHooksThatDestroyMoreAreFlushedInTheSameFrame) {
    GameObject* first = GameObject::create("First");
    GameObject* second = GameObject::create("Second");
    Ref<GameObject> refSecond(second);
    // The second object is doomed while the first is being torn down. The flush has to keep going
    // until nothing new is marked, or it would survive this single frame.
    record(first, "F")->on("onDestroy", [&](Recorder&) { Object::destroy(second); });
    Object::destroy(first);
    frames(1);
    EXPECT_EQ(refSecond, nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(DestroyTest, ComponentAddedToADoomedObjectGoesWithIt) {
    GameObject* object = GameObject::create("Doomed");
    Object::destroy(object);
    Ref<Recorder> late(record(object, "Late"));
    frames(1);
    EXPECT_EQ(late, nullptr);
    // The late component wakes and is enabled as usual, but goes with its object at the end of the
    // frame without a start or an update in between.
    EXPECT_EQ(take(), (Journal{"Late.awake", "Late.onEnable", "Late.onDisable", "Late.onDestroy"}));
}

// Each hook changes the component or child list of an object while that object is being destroyed.
// Teardown has to cope with lists that grow or shrink under it, take the newcomers along, and call
// onDestroy exactly once for each recorder.
TEST_F(DestroyTest, DestroyHooksMayChangeTheDyingObject) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> hook;
        const char* alsoDestroyed;  // a recorder the hook brings in, if any
    };
    const Case cases[] = {
        {"adds a component",
         [&](Recorder& r) { r.gameObject().addComponent<Recorder>(&journal, "Late"); }, "Late"},
        {"creates a child",
         [&](Recorder& r) { record(GameObject::create("Spawn", &r.transform()), "Spawn"); },
         "Spawn"},
        {"destroys a sibling at once",
         [](Recorder& r) { Object::destroyImmediate(r.gameObject().components()[1].get()); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::create("Parent");
        GameObject* dying = GameObject::create("Dying", &parent->transform());
        record(dying, "A")->on("onDestroy", c.hook);
        record(dying, "B");
        take();
        // The parent is destroyed and not the object itself, so the hook runs in the middle of a
        // subtree being taken down.
        Object::destroy(parent);
        frames(2);
        EXPECT_EQ(engine.objectCount(), 0u);
        Journal j = take();
        std::vector<std::string> labels{"A", "B"};
        if (c.alsoDestroyed != nullptr) {
            labels.emplace_back(c.alsoDestroyed);
        }
        for (const std::string& label : labels) {
            EXPECT_EQ(std::count(j.begin(), j.end(), label + ".onDestroy"), 1) << label;
        }
    }
}

}  // namespace
}  // namespace glintmoor
