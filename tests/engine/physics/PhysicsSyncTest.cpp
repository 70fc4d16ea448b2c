/*
 * Checks that transform writes reach the physics at the next step, and that a step looks only at
 * what those writes could have moved. The first test builds a small hierarchy per case, steps once
 * so the physics knows it, writes a transform somewhere above the collider, steps again and
 * compares the collider's bounds. The second keeps one scene and reads the world's count of
 * checked transform chains after a step. Both depend on the order of build, step, write, step:
 * without the first step, a write would only be part of an object's initial placement.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace glintmoor {
namespace {

using PhysicsSyncTest = PhysicsFixture;

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b) {
    // Compares axis by axis with a tolerance of 0.001, since turning by 90 degrees leaves small
    // rounding errors. Returning an AssertionResult lets a failed check print both vectors.
    if (glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-3f)))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// A unit box collider on a new object under `parent`, at a local position.
BoxCollider* boxUnder(const std::string& name, GameObject* parent, glm::vec3 local) {
    // With a null parent the object is a root, and its local position is also its world position.
    GameObject* g = GameObject::create(name, parent != nullptr ? &parent->transform() : nullptr);
    g->transform().setLocalPosition(local);
    return g->addComponent<BoxCollider>();
}

// The table's centre and size are world values, worked out by hand from the hierarchy that the
// case builds.
TEST_F(PhysicsSyncTest, WritesAnywhereAboveAColliderReachThePhysicsAtTheNextStep) {
    struct Case {
        const char* what;
        // Builds the objects, steps once, writes transforms; returns the collider to look at.
        std::function<BoxCollider*()> run;
        glm::vec3 center;
        glm::vec3 size;
    };
    const Case cases[] = {
        {"a fixed collider's parent moves",
         [this] {
             GameObject* level = GameObject::create("Level");
             BoxCollider* c = boxUnder("Wall", level, {1, 0, 0});
             steps(1);
             // The collider's own transform is not written. Its local (1, 0, 0) under a parent at
             // (0, 4, 0) gives (1, 4, 0).
             level->transform().setPosition({0, 4, 0});
             return c;
         },
         {1, 4, 0},
         {1, 1, 1}},
        {"a fixed collider's grandparent turns",
         [this] {
             GameObject* level = GameObject::create("Level");
             GameObject* group = GameObject::create("Group", &level->transform());
             BoxCollider* c = boxUnder("Wall", group, {2, 0, 0});
             c->size = {2, 1, 1};
             steps(1);
             // A quarter turn about z carries local (2, 0, 0) to (0, 2, 0) and swaps the box's
             // width and height, so 2 x 1 becomes 1 x 2.
             level->transform().setEulerAngles({0, 0, 90});
             return c;
         },
         {0, 2, 0},
         {1, 2, 1}},
        {"a fixed collider's parent grows",
         [this] {
             GameObject* level = GameObject::create("Level");
             BoxCollider* c = boxUnder("Wall", level, {1, 0, 0});
             steps(1);
             // The parent's scale acts on the offset as well as on the box: x goes from 1 to 2,
             // and the unit cube becomes 2 x 3 x 1.
             level->transform().setLocalScale({2, 3, 1});
             return c;
         },
         {2, 0, 0},
         {2, 3, 1}},
        {"a body's part moves with the node between them",
         [this] {
             GameObject* root = GameObject::create("Crate");
             GameObject* arm = GameObject::create("Arm", &root->transform());
             boxUnder("Base", root, {0, 0, 0});
             BoxCollider* tip = boxUnder("Tip", arm, {1, 0, 0});
             // Gravity is off so that the body does not drift during the steps and the expected
             // centre stays exact.
             root->addComponent<Rigidbody>()->useGravity = false;
             steps(1);
             // Arm has neither a collider nor a body. Moving it shifts Tip within the crate's
             // body, from (1, 0, 0) to (1, 2, 0), while the root stays where it was.
             arm->transform().setLocalPosition({0, 2, 0});
             return tip;
         },
         {1, 2, 0},
         {1, 1, 1}},
        {"a body moves with its parent",
         [this] {
             GameObject* mover = GameObject::create("Mover");
             BoxCollider* c = boxUnder("Crate", mover, {0, 0, 0});
             c->gameObject().addComponent<Rigidbody>()->useGravity = false;
             steps(1);
             mover->transform().setPosition({3, 1, 0});
             return c;
         },
         {3, 1, 0},
         {1, 1, 1}},
        {"a kinematic body's parent is driven every step",
         [this] {
             GameObject* rail = GameObject::create("Rail");
             BoxCollider* c = boxUnder("Lift", rail, {0, 0, 0});
             c->gameObject().addComponent<Rigidbody>()->isKinematic = true;
             // The write follows the step on each pass, so the last one, 0.5 * 5 = 2.5, is still
             // waiting when the lambda returns. The step in the loop at the end of the test picks
             // it up.
             for (int i = 1; i <= 5; ++i) {
                 steps(1);
                 rail->transform().setPosition({0, 0.5f * static_cast<float>(i), 0});
             }
             return c;
         },
         {0, 2.5f, 0},
         {1, 1, 1}},
        {"a collider changes bodies",
         [this] {
             GameObject* a = GameObject::create("A");
             GameObject* b = GameObject::create("B");
             b->transform().setPosition({5, 0, 0});
             boxUnder("BaseA", a, {0, 0, 0});
             boxUnder("BaseB", b, {0, 0, 0});
             a->addComponent<Rigidbody>()->useGravity = false;
             b->addComponent<Rigidbody>()->useGravity = false;
             BoxCollider* c = boxUnder("Passenger", a, {0, 2, 0});
             steps(1);
             // Passing false keeps the local position, so the passenger goes from (0, 2, 0) under
             // A to (5, 2, 0) under B. When B then rises to y = 3, it should be at (5, 5, 0),
             // which shows that it follows its new body.
             c->transform().setParent(&b->transform(), false);
             steps(1);
             b->transform().setPosition({5, 3, 0});
             return c;
         },
         {5, 5, 0},
         {1, 1, 1}},
        {"a fixed collider joins a parent that then moves",
         [this] {
             GameObject* mover = GameObject::create("Mover");
             BoxCollider* c = boxUnder("Wall", nullptr, {1, 0, 0});
             steps(1);
             c->transform().setParent(&mover->transform());
             // Stepping here lets the physics see the new parent before that parent moves, so the
             // two changes are tested apart.
             steps(1);
             mover->transform().setPosition({0, -2, 0});
             return c;
         },
         {1, -2, 0},
         {1, 1, 1}},
        {"an object moved while inactive",
         [this] {
             GameObject* level = GameObject::create("Level");
             BoxCollider* c = boxUnder("Wall", level, {0, 0, 0});
             steps(1);
             level->setActive(false);
             steps(1);
             level->transform().setPosition({-2, 0, 0});
             // The steps taken while the object is inactive must not lose the write: it has to
             // show once the object is active again.
             steps(1);
             level->setActive(true);
             return c;
         },
         {-2, 0, 0},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider* collider = c.run();
        steps(1);
        Bounds b = collider->bounds();
        EXPECT_TRUE(near(b.center, c.center));
        EXPECT_TRUE(near(b.size(), c.size));
        // The cases share one scene. Clearing it, with a step to let that take effect, keeps
        // leftover colliders from pushing the next case's bodies.
        for (GameObject* root : engine.scenes().activeScene().rootObjects()) {
            Object::destroy(root);
        }
        steps(1);
    }
}

TEST_F(PhysicsSyncTest, OnlyWhatWasWrittenIsLookedAt) {
    floor();
    GameObject* level = GameObject::create("Level");
    BoxCollider* left = boxUnder("Left", level, {-6, 3, 0});
    boxUnder("Right", level, {6, 3, 0});
    Rigidbody* resting = box("Resting", {-2, 0.5f, 0});
    Rigidbody* falling = box("Falling", {2, 10, 0});
    // A body of its own riding on the falling one, and a trigger that belongs to it.
    BoxCollider* rider = boxUnder("Rider", &falling->gameObject(), {0, 2, 0});
    rider->gameObject().addComponent<Rigidbody>()->isKinematic = true;
    boxUnder("Sensor", &falling->gameObject(), {1.5f, 0, 0})->isTrigger = true;
    steps(1);
    // Everything is new: the first sync looks at every body and collider.
    EXPECT_EQ(world().transformChainsChecked(), 10u);

    // The physics' own writes to the bodies it moves need no second look, except at what rides
    // on them with a body of its own: the rider's body and collider.
    steps(1);
    // The count of two means something only while the falling body is still moving and carrying
    // its rider. Sensor is not counted, because it belongs to the falling body itself.
    EXPECT_FALSE(falling->isSleeping());
    EXPECT_EQ(world().transformChainsChecked(), 2u);

    // Long enough for the falling body to land and for both bodies to go to sleep. The count
    // describes the latest step and is not a running total, so it drops to zero here.
    steps(400);
    ASSERT_TRUE(falling->isSleeping());
    ASSERT_TRUE(resting->isSleeping());
    EXPECT_EQ(world().transformChainsChecked(), 0u);

    struct Case {
        const char* what;
        std::function<void()> write;
        std::size_t checked;
    };
    // The cases run in order on the same scene. A fixed wall counts one for its collider, and a
    // body counts one for itself and one for its collider.
    const Case cases[] = {
        {"one wall",
         [&] {
             left->transform().setLocalPosition({-7, 3, 0});
         },
         1},
        {"the walls' parent",
         [&] {
             level->transform().setPosition({0, 1, 0});
         },
         2},
        {"the same value again",
         [&] {
             // Writing an unchanged value still counts for both walls: a write marks what is below
             // it without comparing old and new.
             level->transform().setPosition({0, 1, 0});
         },
         2},
        {"a resting body",
         [&] {
             resting->transform().setLocalScale({1, 1.5f, 1});
         },
         2},
        {"nothing", [] {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write();
        steps(1);
        EXPECT_EQ(world().transformChainsChecked(), c.checked);
    }
    // What was written took effect.
    EXPECT_NEAR(left->bounds().center.y, 4.0f, 1e-3f);
    EXPECT_NEAR(resting->gameObject().getComponent<BoxCollider>()->bounds().size().y, 1.5f, 1e-3f);
}

}  // namespace
}  // namespace glintmoor
