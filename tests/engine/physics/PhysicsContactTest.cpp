#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace glintmoor {
namespace {

using PhysicsContactTest = PhysicsFixture;
using Journal = std::vector<std::string>;

// The two sides of one contact hear of it in no particular order.
Journal sorted(Journal j) {
    std::sort(j.begin(), j.end());
    return j;
}

TEST_F(PhysicsContactTest, ABodyOnTheFloorEntersOnceStaysWhileRestingAndExitsWhenLifted) {
    GameObject* ground = floor();
    Rigidbody* crate = box("Crate", {0.0f, 2.0f, 0.0f});
    ContactLog* crateLog = log(&crate->gameObject(), "crate");
    log(ground, "floor");

    int stepsToLand = 0;
    while (journal.empty() && stepsToLand < 100) {
        steps(1);
        ++stepsToLand;
    }
    // Both sides hear of it in the same step, each naming the other.
    EXPECT_EQ(sorted(take()), (Journal{"crate.enter(Floor)", "floor.enter(Crate)"}));
    EXPECT_EQ(crateLog->last.collider, ground->getComponent<BoxCollider>());
    EXPECT_EQ(crateLog->last.rigidbody, nullptr);
    EXPECT_EQ(crateLog->last.gameObject, ground);
    ASSERT_FALSE(crateLog->last.contacts.empty());
    for (const ContactPoint& p : crateLog->last.contacts) {
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "normals point out of the floor, at the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    }

    // Resting (well before it would fall asleep): a stay for each side every step, no new enter.
    steps(30);
    EXPECT_EQ(count("crate.stay(Floor)"), 30);
    EXPECT_EQ(count("floor.stay(Crate)"), 30);
    EXPECT_EQ(count("crate.enter(Floor)") + count("crate.exit(Floor)"), 0);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    take();

    crate->transform().setPosition({0.0f, 3.0f, 0.0f});
    steps(1);
    EXPECT_EQ(sorted(take()), (Journal{"crate.exit(Floor)", "floor.exit(Crate)"}));
    steps(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsContactTest, ARestingBodyShrunkEveryStepKeepsItsContact) {
    // Shrunk a little every step, as a beam does: its shape changes each time and its bottom
    // keeps leaving the floor by a hair. Once as a plain crate, once as a crate of two parts.
    floor();
    for (bool twoParts : {false, true}) {
        SCOPED_TRACE(twoParts ? "two parts" : "one part");
        Rigidbody* crate = box("Crate", {0.0f, 0.5f, 0.0f});
        if (twoParts) {
            GameObject* lid = GameObject::create("Lid", &crate->transform());
            lid->transform().setLocalPosition({0.0f, 0.75f, 0.0f});
            lid->addComponent<BoxCollider>()->size = {1.0f, 0.5f, 1.0f};
        }
        log(&crate->gameObject(), "crate");
        steps(20);
        take();
        for (int i = 0; i < 30; ++i) {
            glm::vec3 s = crate->transform().localScale();
            crate->transform().setLocalScale(s - glm::vec3(0.01f));
            steps(1);
        }
        EXPECT_EQ(count("crate.enter(Floor)"), 0);
        EXPECT_EQ(count("crate.exit(Floor)"), 0);
        EXPECT_EQ(count("crate.stay(Floor)"), 30);
        // The bottom of a crate shrunk to 0.7 about its middle sits on the floor.
        EXPECT_NEAR(crate->gameObject().getComponent<BoxCollider>()->bounds().min().y, 0.0f, 0.02f);
        // A real lift still ends it.
        crate->transform().translate({0.0f, 0.5f, 0.0f});
        steps(1);
        EXPECT_EQ(count("crate.exit(Floor)"), 1);
        Object::destroy(&crate->gameObject());
        steps(1);
        take();
    }
}

TEST_F(PhysicsContactTest, RelativeSpeedReadsAtLeastTheAuthoredImpactSpeed) {
    // Drop heights are worked out from the speed a designer expects at impact; thresholds such
    // as "at least 5" must be met by a drop meant to arrive at 5, though the step quantises speed.
    struct Case {
        float impactSpeed;
        bool gravity;
    };
    const Case cases[] = {{5.0f, true}, {3.0f, true}, {8.0f, true}, {4.9f, false}, {5.0f, false}};
    floor();
    float x = -15.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.impactSpeed << (c.gravity ? " falling" : " flying"));
        float gap = c.gravity ? c.impactSpeed * c.impactSpeed / (2.0f * 9.81f) : 0.5f;
        Rigidbody* crate = box("Crate", {x, 0.5f + gap, 0.0f});
        x += 5.0f;
        crate->useGravity = c.gravity;
        if (!c.gravity) {
            crate->setVelocity({0.0f, -c.impactSpeed, 0.0f});
        }
        ContactLog* crateLog = log(&crate->gameObject(), "crate");
        for (int i = 0; i < 200 && crateLog->enters.empty(); ++i) {
            steps(1);
        }
        ASSERT_EQ(crateLog->enters.size(), 1u);
        float speed = glm::length(crateLog->enters.front().relativeVelocity);
        if (c.gravity) {
            EXPECT_GE(speed, c.impactSpeed);
            EXPECT_LT(speed, c.impactSpeed + 2.0f * 9.81f * kStep);
        } else {
            EXPECT_NEAR(speed, c.impactSpeed, 1e-4f);
        }
        // Seen from the crate the floor rises to meet it.
        EXPECT_GT(crateLog->enters.front().relativeVelocity.y, 0.0f);
        Object::destroy(&crate->gameObject());
        steps(1);
    }
}

TEST_F(PhysicsContactTest, TriggersReportOverlapsWithoutStoppingAnything) {
    GameObject* water = wall("Water", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    water->getComponent<BoxCollider>()->isTrigger = true;
    log(water, "water");
    Rigidbody* crate = box("Crate", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    ContactLog* crateLog = log(&crate->gameObject(), "crate");

    for (int i = 0; i < 200 && crate->transform().position().y > -3.0f; ++i) {
        steps(1);
    }
    // It fell straight through.
    EXPECT_LE(crate->transform().position().y, -3.0f);
    EXPECT_EQ(count("water.triggerEnter(Crate)"), 1);
    EXPECT_EQ(count("crate.triggerEnter(Water)"), 1);
    EXPECT_GT(count("water.triggerStay(Crate)"), 3);
    EXPECT_EQ(count("water.triggerExit(Crate)"), 1);
    EXPECT_EQ(count("crate.triggerExit(Water)"), 1);
    EXPECT_TRUE(crateLog->enters.empty()) << "a trigger never makes a contact";
    // Enter before stays before exit.
    auto at = [&](const std::string& entry) {
        return std::find(journal.begin(), journal.end(), entry) - journal.begin();
    };
    EXPECT_LT(at("water.triggerEnter(Crate)"), at("water.triggerStay(Crate)"));
    EXPECT_LT(at("water.triggerStay(Crate)"), at("water.triggerExit(Crate)"));
}

TEST_F(PhysicsContactTest, ATriggerOnAMovingBodyTravelsWithItAndItsBodyHearsIt) {
    // A man-like body: a solid box on the root and a sensing ball on a child, flying sideways
    // past a fixed post that only the ball reaches.
    Rigidbody* man = box("Man", {-4.0f, 0.0f, 0.0f});
    man->useGravity = false;
    man->setVelocity({5.0f, 0.0f, 0.0f});
    GameObject* sensor = GameObject::create("Sensor", &man->transform());
    sensor->transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    auto* ball = sensor->addComponent<SphereCollider>();
    ball->isTrigger = true;
    log(&man->gameObject(), "man");
    log(sensor, "sensor");
    GameObject* post = wall("Post", {0.0f, 2.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    log(post, "post");

    steps(80);
    EXPECT_EQ(ball->attachedRigidbody(), man);
    EXPECT_NEAR(sensor->transform().position().x, -4.0f + 5.0f * 80 * kStep, 1e-3f);
    // The body never touched the post, its trigger child did; the body was not slowed.
    EXPECT_NEAR(man->velocity().x, 5.0f, 1e-4f);
    for (const char* who : {"sensor", "man", "post"}) {
        SCOPED_TRACE(who);
        std::string other = std::string(who) == "post" ? "Sensor" : "Post";
        EXPECT_EQ(count(std::string(who) + ".triggerEnter(" + other + ")"), 1);
        EXPECT_EQ(count(std::string(who) + ".triggerExit(" + other + ")"), 1);
    }
    // Its own body is no overlap for the trigger.
    EXPECT_EQ(count("sensor.triggerEnter(Man)"), 0);
    EXPECT_EQ(count("man.enter(Post)"), 0);
}

TEST_F(PhysicsContactTest, ContactsOfChildCollidersReachTheirObjectAndTheBody) {
    floor();
    Rigidbody* man = box("Man", {0.0f, 3.0f, 0.0f}, glm::vec3(0.2f));
    GameObject* feet = GameObject::create("Feet", &man->transform());
    feet->transform().setLocalPosition({0.0f, -1.0f, 0.0f});
    feet->addComponent<BoxCollider>();
    ContactLog* manLog = log(&man->gameObject(), "man");
    log(feet, "feet");
    GameObject* spikes = wall("Spikes", {0.0f, 0.25f, 0.0f}, {1.0f, 0.5f, 1.0f});
    ContactLog* spikesLog = log(spikes, "spikes");

    for (int i = 0; i < 100 && spikesLog->enters.empty(); ++i) {
        steps(1);
    }
    EXPECT_EQ(sorted(take()),
              (Journal{"feet.enter(Spikes)", "man.enter(Spikes)", "spikes.enter(Feet)"}));
    // The spikes see the collider that hit them and the body it belongs to; the object of the
    // collision is the body's, as a tag test on it expects.
    EXPECT_EQ(spikesLog->last.collider, feet->getComponent<BoxCollider>());
    EXPECT_EQ(spikesLog->last.rigidbody, man);
    EXPECT_EQ(spikesLog->last.gameObject, &man->gameObject());
    EXPECT_EQ(manLog->last.gameObject, spikes);
}

TEST_F(PhysicsContactTest, IgnoredLayerPairsNeitherTouchNorReport) {
    constexpr int kBody = 10;
    constexpr int kSolid = 12;
    GameObject* ground = floor();
    ground->setLayer(kSolid);
    log(ground, "floor");
    GameObject* water = wall("Water", {0.0f, 3.0f, 0.0f}, {40.0f, 1.0f, 4.0f});
    water->getComponent<BoxCollider>()->isTrigger = true;
    log(water, "water");
    Physics::ignoreLayerCollision(kBody, kSolid, true);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(kSolid, kBody));
    EXPECT_FALSE(Physics::getIgnoreLayerCollision(kBody, kBody));

    // A plain body on the ignored layer, and a compound whose only collider sits on a child on
    // that layer: both fall through the floor, and neither is reported to it.
    Rigidbody* ghost = box("Ghost", {-3.0f, 1.0f, 0.0f});
    ghost->gameObject().setLayer(kBody);
    GameObject* holder = GameObject::create("Holder");
    holder->transform().setPosition({3.0f, 1.0f, 0.0f});
    GameObject* part = GameObject::create("Part", &holder->transform());
    part->setLayer(kBody);
    part->addComponent<BoxCollider>();
    Rigidbody* compound = holder->addComponent<Rigidbody>();
    // A body on another layer still lands.
    Rigidbody* crate = box("Crate", {0.0f, 1.0f, 0.0f});
    steps(60);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_LT(compound->transform().position().y, -1.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(count("floor.enter(Ghost)") + count("floor.enter(Part)"), 0);
    EXPECT_EQ(count("floor.enter(Crate)"), 1);

    // Triggers follow the matrix too.
    water->setLayer(kSolid);
    Rigidbody* diver = box("Diver", {6.0f, 5.0f, 0.0f}, glm::vec3(0.5f));
    diver->gameObject().setLayer(kBody);
    steps(40);
    EXPECT_EQ(count("water.triggerEnter(Diver)"), 0);

    // Allowed again, the next one lands.
    Physics::ignoreLayerCollision(kBody, kSolid, false);
    Rigidbody* late = box("Late", {-6.0f, 1.0f, 0.0f});
    late->gameObject().setLayer(kBody);
    steps(60);
    EXPECT_NEAR(late->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(count("floor.enter(Late)"), 1);
}

TEST_F(PhysicsContactTest, DestroyingInsideContactMessagesIsSafe) {
    floor();
    // A crate that destroys itself on landing, and one that destroys its neighbour at once
    // while that neighbour's own messages of the same step are still queued.
    Rigidbody* self = box("Self", {-3.0f, 1.0f, 0.0f});
    log(&self->gameObject(), "self")->on("enter", [](ContactLog& me, Collider&) {
        Object::destroy(&me.gameObject());
    });
    Rigidbody* killer = box("Killer", {0.0f, 1.0f, 0.0f});
    Rigidbody* victim = box("Victim", {3.0f, 1.0f, 0.0f});
    log(&victim->gameObject(), "victim");
    Ref<GameObject> victimRef(&victim->gameObject());
    log(&killer->gameObject(), "killer")->on("enter", [victimRef](ContactLog&, Collider&) {
        if (GameObject* v = victimRef.get()) {
            Object::destroyImmediate(v);
        }
    });

    for (int i = 0; i < 100 && count("killer.enter(Floor)") == 0; ++i) {
        steps(1);
    }
    steps(5);
    EXPECT_EQ(count("self.enter(Floor)"), 1);
    EXPECT_EQ(count("killer.enter(Floor)"), 1);
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(GameObject::find("Self"), nullptr);
    // Only the floor and the killer are left in Bullet, and the world goes on stepping.
    EXPECT_EQ(world().collisionObjectCount(), 2u);
    EXPECT_EQ(count("victim.stay(Floor)"), 0);
}

TEST_F(PhysicsContactTest, AMessageEndsWhenAReceiverDestroysEitherSideAtOnce) {
    // The pad hears the landing first; then the crate's first receiver takes a collider away at
    // once, and the crate's second receiver would be handed a collision naming one that no
    // longer exists.
    for (bool destroyOther : {true, false}) {
        SCOPED_TRACE(destroyOther ? "the other side" : "its own side");
        GameObject* pad = wall("Pad", {0.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 1.0f});
        log(pad, "pad");
        Rigidbody* crate = box("Crate", {0.0f, 1.0f, 0.0f});
        Collider* own = crate->gameObject().getComponent<BoxCollider>();
        Collider* other = pad->getComponent<BoxCollider>();
        log(&crate->gameObject(), "first")->on("enter", [&](ContactLog&, Collider&) {
            Object::destroyImmediate(destroyOther ? other : own);
        });
        log(&crate->gameObject(), "second");
        for (int i = 0; i < 100 && count("first.enter(Pad)") == 0; ++i) {
            steps(1);
        }
        EXPECT_EQ(take(), (std::vector<std::string>{"pad.enter(Crate)", "first.enter(Pad)"}));
        for (GameObject* g : engine.scenes().activeScene().rootObjects()) {
            Object::destroy(g);
        }
        steps(1);
        take();
    }
}

TEST_F(PhysicsContactTest, CollidersAddedInsideMessagesJoinAfterThemAndRemovedOnesLeaveAtOnce) {
    floor();
    Rigidbody* crate = box("Crate", {0.0f, 1.0f, 0.0f});
    GameObject* marker = GameObject::create("Marker");
    marker->transform().setPosition({5.0f, 0.5f, 0.0f});
    Collider* doomed =
        wall("Doomed", {-5.0f, 0.5f, 0.0f}, glm::vec3(1.0f))->getComponent<BoxCollider>();
    log(&crate->gameObject(), "crate")->on("enter", [&](ContactLog&, Collider&) {
        marker->addComponent<BoxCollider>();
        doomed->setEnabled(false);
        // Inside a message what left is gone for queries; what joins is not there yet.
        EXPECT_FALSE(
            Physics::raycast({-5.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.5f, Physics::kAllLayers));
        EXPECT_FALSE(
            Physics::raycast({5.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.5f, Physics::kAllLayers));
    });
    for (int i = 0; i < 100 && count("crate.enter(Floor)") == 0; ++i) {
        steps(1);
    }
    ASSERT_EQ(count("crate.enter(Floor)"), 1);
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::raycast({5.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 2.5f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject(), marker);
    ASSERT_TRUE(
        Physics::raycast({-5.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 3.5f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
}

}  // namespace
}  // namespace glintmoor
