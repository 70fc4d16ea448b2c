/*
 * Drives rigid bodies through the physics world in fixed steps and checks where they end up, how
 * fast they move and what a ray meets. A test builds boxes, walls or a floor, changes fields or
 * calls methods on a body, runs some steps and compares. The expected numbers rest on a step of
 * 0.02 seconds, a floor whose top is at height 0 and boxes one unit high unless a size is given.
 * Some changes need a step to show, such as movePosition, while a changed collider shows in the
 * very next raycast.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace glintmoor {
namespace {

using PhysicsBodyTest = PhysicsFixture;

// The tolerance is absolute and applies to each axis on its own.
bool nearBody(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(tolerance)));
}

// The height at which a downward ray from high above x first meets something.
float surfaceAt(float x) {
    RaycastHit hit;
    // The ray starts at 50 and is 100 long, so it reaches down to -50. The -1000 lies outside that
    // range and so can stand for nothing met.
    return Physics::raycast({x, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, Physics::kAllLayers, hit)
               ? hit.point.y
               : -1000.0f;
}

TEST_F(PhysicsBodyTest, MovePositionTakesEffectAtTheNextStep) {
    Rigidbody* crate = box("Crate", {0.0f, 5.0f, 0.0f});
    // Without gravity, a change of position can come from the move alone.
    crate->useGravity = false;
    steps(1);
    crate->movePosition({2.0f, 6.0f, 0.0f});
    crate->moveRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
    // The request is stored and not yet applied, so the transform still shows the old place.
    EXPECT_TRUE(nearBody(crate->transform().position(), {0.0f, 5.0f, 0.0f}));
    steps(1);
    EXPECT_TRUE(nearBody(crate->transform().position(), {2.0f, 6.0f, 0.0f}));
    EXPECT_NEAR(crate->transform().eulerAngles().z, 30.0f, 1e-2f);
    // A teleport: the body does not fly on.
    EXPECT_TRUE(nearBody(crate->velocity(), glm::vec3(0.0f)));
    steps(5);
    EXPECT_TRUE(nearBody(crate->transform().position(), {2.0f, 6.0f, 0.0f}));

    // A kinematic body sweeps there and pushes what stands in the way.
    Rigidbody* pusher = box("Pusher", {-5.0f, 0.5f, 0.0f});
    pusher->isKinematic = true;
    floor();
    // The ball's near side is at -3.9 and the pusher's front at -4.5. The gap of 0.6 closes after
    // about six of the 25 moves, and the rest push the ball.
    Rigidbody* ball = box("Ball", {-3.4f, 0.5f, 0.0f});
    steps(10);
    for (int i = 1; i <= 25; ++i) {
        // The target is worked out from the start each time, so rounding does not add up over the
        // loop.
        pusher->movePosition({-5.0f + 0.1f * static_cast<float>(i), 0.5f, 0.0f});
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, -2.5f, 1e-4f);
    // Unlike the teleported crate, a kinematic body gets the speed of its move: 0.1 per step of
    // 0.02 seconds is 5.
    EXPECT_NEAR(pusher->velocity().x, 5.0f, 1e-3f);
    // The pusher's front ends at -2.0, so a ball one unit wide has its centre near -1.5 or beyond.
    // The limit leaves 0.1 for the contact.
    EXPECT_GT(ball->transform().position().x, -1.6f);
}

// Each push runs twice, first held to the plane and then free. The free run shows that the push
// really has a part that leads out of the plane, without which the zeros of the first run would
// prove nothing.
TEST_F(PhysicsBodyTest, APlaneBodyNeverLeavesThePlane) {
    struct Case {
        const char* push;
        std::function<void(Rigidbody&)> apply;
    };
    const Case cases[] = {
        {"force",
         [](Rigidbody& b) {
             b.addForce({3.0f, 0.0f, 50.0f});
         }},
        {"impulse",
         [](Rigidbody& b) {
             b.addForce({0.0f, 1.0f, 5.0f}, ForceMode::Impulse);
         }},
        {"velocity change",
         [](Rigidbody& b) {
             b.addForce({0.0f, 0.0f, 4.0f}, ForceMode::VelocityChange);
         }},
        {"acceleration",
         [](Rigidbody& b) {
             b.addForce({0.0f, 0.0f, 40.0f}, ForceMode::Acceleration);
         }},
        {"off-centre force",
         [](Rigidbody& b) {
             b.addForceAtPosition({0.0f, 20.0f, 30.0f},
                                  b.transform().position() + glm::vec3(0.5f, 0.0f, 0.5f));
         }},
        {"velocity",
         [](Rigidbody& b) {
             b.setVelocity({1.0f, 2.0f, 3.0f});
         }},
        {"spin",
         [](Rigidbody& b) {
             b.setAngularVelocity({2.0f, 2.0f, 1.0f});
             b.addTorque({10.0f, 10.0f, 0.0f});
         }},
    };
    floor();
    // Moves on by 2 for each crate, so the fourteen of them get places of their own from -12 to
    // 14.
    float x = -12.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.push);
        for (int constraints : {int(RigidbodyConstraints::PlayPlane), 0}) {
            SCOPED_TRACE(constraints);
            Rigidbody* crate = box("Crate", {x, 2.0f, 0.0f});
            x += 2.0f;
            crate->constraints = constraints;
            steps(1);
            for (int i = 0; i < 10; ++i) {
                c.apply(*crate);
                steps(1);
            }
            glm::vec3 p = crate->transform().position();
            glm::vec3 axis = glm::axis(crate->transform().rotation());
            // A rotation close to zero has no meaningful axis, so the axis is looked at just for
            // crates that have turned.
            bool turned = glm::angle(crate->transform().rotation()) > 1e-3f;
            if (constraints != 0) {
                // Compared exactly, with no tolerance: even a tiny drift in z would add up over a
                // long game.
                EXPECT_EQ(p.z, 0.0f);
                EXPECT_EQ(crate->velocity().z, 0.0f);
                EXPECT_EQ(crate->angularVelocity().x, 0.0f);
                EXPECT_EQ(crate->angularVelocity().y, 0.0f);
                if (turned) {
                    // The axis points along +z or -z depending on the direction of the turn, hence
                    // the absolute value.
                    EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-4f) << "turns about z only";
                }
            } else {
                // Leaving counts either way: moved in z by more than 0.001, or turned about an
                // axis that is not z.
                EXPECT_TRUE(std::abs(p.z) > 1e-3f || (turned && std::abs(axis.z) < 0.999f))
                    << "without constraints the same push leaves the plane";
            }
            Object::destroy(&crate->gameObject());
        }
    }
}

// Force and Impulse are divided by the mass, while Acceleration and VelocityChange ignore it.
// Force and Acceleration also act for one step's time: 100 / 2 * 0.02 = 1 and 50 * 0.02 = 1,
// against 3 / 2 = 1.5 and 3 for the other two.
TEST_F(PhysicsBodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float push;
        float expectedSpeed;  // of a body of mass 2 after one step
    };
    const Case cases[] = {
        {ForceMode::Force, 100.0f, 100.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 50.0f, 50.0f * kStep},
        {ForceMode::Impulse, 3.0f, 3.0f / 2.0f},
        {ForceMode::VelocityChange, 3.0f, 3.0f},
    };
    float y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* crate = box("Crate", {0.0f, y, 0.0f});
        // The crates stay in the world and move along x, so each one gets its own height, three
        // units apart.
        y += 3.0f;
        crate->mass = 2.0f;
        crate->useGravity = false;
        steps(1);
        crate->addForce({c.push, 0.0f, 0.0f}, c.mode);
        steps(1);
        EXPECT_NEAR(crate->velocity().x, c.expectedSpeed, 1e-4f);
        // Forces last one step; nothing more is added afterwards.
        steps(3);
        EXPECT_NEAR(crate->velocity().x, c.expectedSpeed, 1e-4f);
    }
}

// At 60 per second the dart covers 1.2 in a step. From -3 it reaches -1.8, -0.6 and 0.6, so no
// step ends inside the pane, which spans -0.05 to 0.05.
TEST_F(PhysicsBodyTest, ContinuousCollisionStopsThinFastBodies) {
    for (bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        GameObject* pane = wall("Pane", {0.0f, 0.0f, 0.0f}, {0.1f, 4.0f, 1.0f});
        Rigidbody* dart = box("Dart", {-3.0f, 0.0f, 0.0f}, glm::vec3(0.1f));
        dart->useGravity = false;
        dart->continuousCollision = continuous;
        // Far more than its own size in every step.
        dart->setVelocity({60.0f, 0.0f, 0.0f});
        steps(10);
        if (continuous) {
            EXPECT_LT(dart->transform().position().x, 0.0f);
        } else {
            EXPECT_GT(dart->transform().position().x, 1.0f) << "without it the dart tunnels";
        }
        // The next round builds its pane and dart at the same places, so this pair has to go
        // first.
        Object::destroy(pane);
        Object::destroy(&dart->gameObject());
        steps(1);
    }
}

// The crate starts 2.5 above its resting height. With time running, 120 steps, or 2.4 seconds,
// would be ample for it to land, so an unchanged position and an empty contact log show that
// nothing was simulated.
TEST_F(PhysicsBodyTest, NothingMovesWhileTimeStandsStill) {
    floor();
    Rigidbody* crate = box("Crate", {0.0f, 3.0f, 0.0f});
    crate->setVelocity({2.0f, 0.0f, 0.0f});
    ContactLog* l = log(&crate->gameObject(), "crate");
    steps(1);
    glm::vec3 before = crate->transform().position();
    engine.setTimeScale(0.0f);
    steps(120);
    EXPECT_EQ(crate->transform().position(), before);
    EXPECT_TRUE(l->enters.empty());
    engine.setTimeScale(1.0f);
    steps(1);
    // Time resumes from where it stopped: one step is enough to move the crate.
    EXPECT_NE(crate->transform().position(), before);
}

TEST_F(PhysicsBodyTest, ChildCollidersMakeOneBody) {
    // An L of two bars under a root without a collider of its own, dropped tilted: it lands,
    // tips over and comes to rest as one piece.
    GameObject* root = GameObject::create("Drawn");
    root->transform().setPosition({0.0f, 3.0f, 0.0f});
    root->transform().setEulerAngles({0.0f, 0.0f, 20.0f});
    GameObject* bar = GameObject::create("Bar", &root->transform());
    bar->addComponent<BoxCollider>()->size = {3.0f, 0.2f, 0.2f};
    GameObject* post = GameObject::create("Post", &root->transform());
    // The post covers x from 1.3 to 1.5 and y from -0.1 to 1.9, so it stands flush with the bar's
    // right end and underside.
    post->transform().setLocalPosition({1.4f, 0.9f, 0.0f});
    post->addComponent<BoxCollider>()->size = {0.2f, 2.0f, 0.2f};
    floor();
    auto* body = root->addComponent<Rigidbody>();
    body->mass = 100.0f;
    // The colliders were added to the children before the root had a body, and still find it
    // through their parent.
    EXPECT_EQ(post->getComponent<BoxCollider>()->attachedRigidbody(), body);

    steps(300);
    // The pieces kept their places on the body...
    EXPECT_TRUE(nearBody(bar->transform().localPosition(), glm::vec3(0.0f)));
    EXPECT_TRUE(nearBody(post->transform().localPosition(), {1.4f, 0.9f, 0.0f}));
    // ...which turned about z only and rests on the floor with its lowest point.
    float lowest = std::min(bar->getComponent<BoxCollider>()->bounds().min().y,
                            post->getComponent<BoxCollider>()->bounds().min().y);
    EXPECT_NEAR(lowest, 0.0f, 0.02f);
    EXPECT_LT(root->transform().position().y, 3.0f);
    // The fall and the tipping must not shift the body out of the plane at all, so this is exact.
    EXPECT_EQ(root->transform().position().z, 0.0f);
    // Every piece sits where its own object says.
    glm::vec3 postTop = post->transform().transformPoint({0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(surfaceAt(postTop.x), post->getComponent<BoxCollider>()->bounds().max().y, 0.02f);
}

// With a drag of 1, fifty steps leave 10 * 1.02^-50, about 3.7. With 5 they leave 10 * 1.1^-50,
// about 0.085, and with 0 the speed stays at 10.
TEST_F(PhysicsBodyTest, DragRemovesTheEngineStyleShareOfVelocity) {
    for (float drag : {0.0f, 1.0f, 5.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody* crate = box("Crate", {0.0f, 10.0f, 0.0f});
        crate->useGravity = false;
        crate->drag = drag;
        crate->setVelocity({10.0f, 0.0f, 0.0f});
        steps(50);
        // Each step keeps 1 / (1 + drag * dt) of the velocity.
        float expected = 10.0f * std::pow(1.0f + drag * kStep, -50.0f);
        // The tolerance is a thousandth of the expected speed, so the slow case is held as tightly
        // as the fast one.
        EXPECT_NEAR(crate->velocity().x, expected, expected * 1e-3f);
        Object::destroy(&crate->gameObject());
        steps(1);
    }
}

TEST_F(PhysicsBodyTest, BodiesLeaveTheWorldAndComeBack) {
    Rigidbody* crate = box("Crate", {0.0f, 5.0f, 0.0f});
    // Kept apart from crate, because the body is destroyed below while its object lives on.
    GameObject* g = &crate->gameObject();
    crate->useGravity = false;
    EXPECT_NEAR(surfaceAt(0.0f), 5.5f, 1e-4f);

    g->setActive(false);
    // No step runs in between: switching the object off takes its collider out of raycasts at
    // once, and switching it on brings it back.
    EXPECT_EQ(surfaceAt(0.0f), -1000.0f);
    g->setActive(true);
    EXPECT_NEAR(surfaceAt(0.0f), 5.5f, 1e-4f);

    // Without its body the collider stays as fixed geometry where it was.
    crate->setVelocity({0.0f, -1.0f, 0.0f});
    steps(10);
    // Destroys the Rigidbody component alone; the object and its collider stay.
    Object::destroy(crate);
    steps(1);
    float left = g->transform().position().y;
    EXPECT_LT(left, 5.0f);
    steps(10);
    EXPECT_EQ(g->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(g->transform().position().y, left);
    EXPECT_NEAR(surfaceAt(0.0f), left + 0.5f, 1e-4f);
    Rigidbody* dropped = box("Dropped", {0.0f, 8.0f, 0.0f});
    steps(250);
    // Half a unit of the old crate and half of the new one put the resting centre 1.0 above left.
    EXPECT_NEAR(dropped->transform().position().y, left + 1.0f, 0.02f);
    // It has to be asleep here, or the fall below would not show that it was woken.
    ASSERT_TRUE(dropped->isSleeping());

    Object::destroy(g);
    steps(10);
    EXPECT_LT(dropped->transform().position().y, left + 0.9f) << "woken when its support went";
}

// Both bodies hang still for different reasons, one being kinematic and one without gravity.
// Changing the fields while the world runs must let them fall.
TEST_F(PhysicsBodyTest, KinematicAndGravitySwitchesTakeEffect) {
    Rigidbody* lift = box("Lift", {0.0f, 5.0f, 0.0f});
    lift->isKinematic = true;
    Rigidbody* floating = box("Floating", {3.0f, 5.0f, 0.0f});
    floating->useGravity = false;
    steps(20);
    EXPECT_EQ(lift->transform().position().y, 5.0f);
    EXPECT_EQ(floating->transform().position().y, 5.0f);
    // A body without gravity keeps it off when the world's gravity changes.
    Physics::setGravity({0.0f, -20.0f, 0.0f});
    steps(20);
    EXPECT_EQ(floating->transform().position().y, 5.0f);

    lift->isKinematic = false;
    floating->useGravity = true;
    steps(10);
    for (Rigidbody* b : {lift, floating}) {
        // Both start from rest, so ten steps at -20 give -20 * 10 * 0.02 = -4 for each.
        EXPECT_NEAR(b->velocity().y, -20.0f * 10 * kStep, 1e-3f) << b->gameObject().name();
    }
}

TEST_F(PhysicsBodyTest, RestingBodiesSleepAndWakeWhenDisturbed) {
    GameObject* ground = floor();
    Rigidbody* crate = box("Crate", {0.0f, 0.6f, 0.0f});
    steps(300);
    EXPECT_TRUE(crate->isSleeping());
    crate->setVelocity({1.0f, 0.0f, 0.0f});
    // Setting a velocity wakes the body immediately, before any step.
    EXPECT_FALSE(crate->isSleeping());
    steps(300);
    // Asserted so that being awake further down can be put down to the floor's move.
    ASSERT_TRUE(crate->isSleeping());
    // Moving the floor away from under it wakes it.
    ground->transform().setPosition({0.0f, -3.0f, 0.0f});
    steps(10);
    EXPECT_FALSE(crate->isSleeping());
    // The crate rested with its centre at about 0.5, so a height below 0.4 shows that it is really
    // falling.
    EXPECT_LT(crate->transform().position().y, 0.4f);
}

// No step runs between a change to the two shapes at the start and the ray that checks it, so
// scale, fields and points have to reach the physics world by the next query.
TEST_F(PhysicsBodyTest, ShapesFollowScaleFieldsAndPoints) {
    GameObject* crate = wall("Crate", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    EXPECT_NEAR(surfaceAt(0.0f), 1.0f, 1e-4f);
    crate->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(surfaceAt(0.0f), 0.5f, 1e-4f);
    crate->getComponent<BoxCollider>()->center = {0.0f, 1.0f, 0.0f};
    // The centre is in local units, so the scale of 0.5 turns its offset of 1 into 0.5. Adding the
    // half height of 0.5 puts the top at 1.0.
    EXPECT_NEAR(surfaceAt(0.0f), 1.0f, 1e-4f);

    GameObject* rock = GameObject::create("Rock");
    rock->transform().setPosition({5.0f, 0.0f, 0.0f});
    auto* hull = rock->addComponent<MeshCollider>();
    hull->setPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 2, 0}});
    EXPECT_NEAR(surfaceAt(5.0f), 2.0f, 0.02f);
    // Setting the points again replaces the hull: the pyramid's tip goes from 2 to 3.
    hull->setPoints({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 3, 0}});
    EXPECT_NEAR(surfaceAt(5.0f), 3.0f, 0.02f);

    // Water that freezes: a trigger first, then solid ground.
    GameObject* water = wall("Water", {-5.0f, -1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    auto* volume = water->getComponent<BoxCollider>();
    volume->isTrigger = true;
    Rigidbody* sinker = box("Sinker", {-5.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    steps(60);
    // The water spans -2 to 0, so the sinker has fallen right through it. It is out of the way
    // when the box turns solid.
    EXPECT_LT(sinker->transform().position().y, -2.0f);
    volume->isTrigger = false;
    Rigidbody* lander = box("Lander", {-5.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    steps(100);
    // The solid top is at 0, and half of the lander's size of 0.5 puts its centre at 0.25.
    EXPECT_NEAR(lander->transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace glintmoor
