/*
 * Turns objects and components off and on, and checks which hooks run and in what order. Recorder
 * components write their hooks into the fixture's one journal, and take() hands it over and
 * empties it, so an expectation covers just the calls since the last take(). Awake, enable and
 * disable hooks are expected from the switching call itself; start and the update hooks appear
 * only once frames() has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using Journal = std::vector<std::string>;
using ActiveFlagsTest = EngineFixture;

TEST_F(ActiveFlagsTest, DeactivatingAParentDisablesTheSubtreeAndAChildOffByItselfStaysOff) {
    GameObject* parent = GameObject::create("Parent");
    GameObject* on = GameObject::create("On", &parent->transform());
    GameObject* off = GameObject::create("Off", &parent->transform());
    record(parent, "P");
    record(on, "On");
    // Switched off before its Recorder is added, so the component's awake is put off until the
    // object first becomes active.
    off->setActive(false);
    record(off, "Off");
    frames(1);
    take();

    parent->setActive(false);
    // Off is missing here because it was inactive already, so the parent's change alters nothing
    // for it.
    EXPECT_EQ(take(), (Journal{"P.onDisable", "On.onDisable"}));
    EXPECT_FALSE(on->activeInHierarchy());
    EXPECT_TRUE(on->activeSelf());
    frames(2);
    EXPECT_TRUE(journal.empty()) << "inactive objects get no updates";

    parent->setActive(true);
    EXPECT_EQ(take(), (Journal{"P.onEnable", "On.onEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());

    off->setActive(true);
    EXPECT_EQ(take(), (Journal{"Off.awake", "Off.onEnable"}));
    frames(1);
    // The pending start comes before the whole update pass, and the lateUpdate calls follow the
    // last update.
    EXPECT_EQ(take(), (Journal{"Off.start", "P.update", "On.update", "Off.update", "P.lateUpdate",
                               "On.lateUpdate", "Off.lateUpdate"}));
}

TEST_F(ActiveFlagsTest, SettingTheSameFlagTwiceChangesNothing) {
    GameObject* object = GameObject::create("X");
    record(object, "X");
    take();
    // A new object is active, so of these four calls just the second and the fourth change the
    // flag.
    object->setActive(true);
    object->setActive(false);
    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(take(), (Journal{"X.onDisable", "X.onEnable"}));
}

TEST_F(ActiveFlagsTest, ReparentingUnderAnInactiveParentDisablesAndBackEnables) {
    GameObject* inactive = GameObject::create("Inactive");
    inactive->setActive(false);
    GameObject* mover = GameObject::create("Mover");
    record(mover, "M");
    take();

    // The mover's own flag stays on throughout; what changes is whether its parent is active.
    mover->transform().setParent(&inactive->transform());
    EXPECT_EQ(take(), (Journal{"M.onDisable"}));
    mover->transform().setParent(nullptr);
    EXPECT_EQ(take(), (Journal{"M.onEnable"}));
}

TEST_F(ActiveFlagsTest, DisabledComponentGetsNoFrameHooksAndStartsWhenFirstEnabled) {
    GameObject* object = GameObject::create("X");
    Recorder* a = record(object, "A");
    // Awake and onEnable already ran when the component was added, but start waits for a frame in
    // which it is enabled.
    a->setEnabled(false);
    record(object, "B");
    EXPECT_EQ(take(), (Journal{"A.awake", "A.onEnable", "A.onDisable", "B.awake", "B.onEnable"}));
    frames(1);
    EXPECT_EQ(take(), (Journal{"B.start", "B.update", "B.lateUpdate"}));

    a->setEnabled(true);
    a->setEnabled(true);
    EXPECT_EQ(take(), (Journal{"A.onEnable"}));
    frames(1);
    // A was added first, so it updates before B although it was enabled later.
    EXPECT_EQ(take(), (Journal{"A.start", "A.update", "B.update", "A.lateUpdate", "B.lateUpdate"}));

    a->setEnabled(false);
    a->setEnabled(true);
    frames(1);
    EXPECT_EQ(take(), (Journal{"A.onDisable", "A.onEnable", "A.update", "B.update", "A.lateUpdate",
                               "B.lateUpdate"}))
        << "start runs only once";
}

TEST_F(ActiveFlagsTest, TogglingAComponentOnAnInactiveObjectCallsNothing) {
    GameObject* object = GameObject::create("X");
    Recorder* a = record(object, "A");
    object->setActive(false);
    take();
    a->setEnabled(false);
    // The component's own flag is off, so activating the object brings it no onEnable.
    object->setActive(true);
    EXPECT_TRUE(journal.empty());
    a->setEnabled(true);
    EXPECT_EQ(take(), (Journal{"A.onEnable"}));
    EXPECT_TRUE(a->isActiveAndEnabled());
}

// Components of inactive objects wait for many frames while others come and start; once their
// objects are switched on they start in the order they were made, whatever the order of the
// switching.
TEST_F(ActiveFlagsTest, WaitingComponentsStartInTheOrderTheyWereMadeOnceSwitchedOn) {
    GameObject* first = GameObject::create("First");
    first->setActive(false);
    record(first, "A");
    GameObject* second = GameObject::create("Second");
    second->setActive(false);
    record(second, "B");
    frames(3);
    take();
    record(GameObject::create("Later"), "C");
    frames(1);
    EXPECT_EQ(take(), (Journal{"C.awake", "C.onEnable", "C.start", "C.update", "C.lateUpdate"}));
    frames(2);
    take();
    second->setActive(true);
    first->setActive(true);
    // Awake follows the order of switching, B then A, while the starts below follow the order of
    // making.
    EXPECT_EQ(take(), (Journal{"B.awake", "B.onEnable", "A.awake", "A.onEnable"}));
    frames(1);
    const Journal after = take();
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "A.start");
    EXPECT_EQ(after[1], "B.start");
}

}  // namespace
}  // namespace glintmoor
