/*
 * Checks the physics queries (rays, sphere sweeps, overlaps, layer masks, the trigger setting,
 * query revisions) and collider bounds against small scenes whose answers can be worked out by
 * hand. Tests place fixed boxes with wall() and bodies with box(), cast mostly from the origin
 * along +x, and compare names, distances and points. Several tests query straight after placing
 * objects, with no physics step between, so a query has to see colliders that were only just
 * added. Layer names and the trigger setting are static state, shared beyond a single fixture
 * object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace glintmoor {
namespace {

// The project's layers, as the levels name them.
class PhysicsQueryTest : public PhysicsFixture {
protected:
    // The names have to exist before a test body runs, because on() and LayerMask::getMask look
    // layers up by name. MONEY sitting at index 8 is also what makes its mask 1 << 8.
    PhysicsQueryTest() {
        Layers::setName(8, "MONEY");
        Layers::setName(9, "HELP");
        Layers::setName(13, "DRAW");
    }
    // The names are set through static calls and would outlive this fixture, so they are reset
    // here rather than left for the next test to find.
    ~PhysicsQueryTest() override { Layers::reset(); }

    // Hands the object back so that a wall() call can be wrapped in place.
    GameObject* on(const std::string& layer, GameObject* g) {
        g->setLayer(LayerMask::nameToLayer(layer));
        return g;
    }
    // Keeps the order of the hits, so comparing the result with a list checks the sorting as well
    // as the membership. For a collider on a child of a body the name is that of the body's
    // object, not the child's.
    static std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) {
            out.push_back(h.gameObject()->name());
        }
        return out;
    }
};

const glm::vec3 kRight{1.0f, 0.0f, 0.0f};

TEST_F(PhysicsQueryTest, RaycastsFindTheFirstHitAndEveryHitNearestFirst) {
    // Made out of order, so Bullet's own order is not the answer by chance.
    wall("C", {6.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    // Near faces lie half a unit before the centres: A at x = 1.5, B at 3.5, C at 5.5.
    wall("A", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    wall("B", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f));

    RaycastHit hit;
    // The direction is three units long on purpose: the expected distance of 1.5 is in world
    // units, so the query must not measure in lengths of the vector it was given. Counted that
    // way, the distance to A would come out as 0.5.
    ASSERT_TRUE(Physics::raycast(glm::vec3(0.0f), kRight * 3.0f, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name(), "A");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4f);
    // The normal points out of A's near face, back towards the start of the ray.
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // wall() adds no body, so the hit has a collider but no rigidbody.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.collider(), GameObject::find("A")->getComponent<BoxCollider>());

    std::vector<RaycastHit> all = Physics::raycastAll(glm::vec3(0.0f), kRight);
    EXPECT_EQ(names(all), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NEAR(all[2].distance, 5.5f, 1e-4f);

    struct Case {
        float maxDistance;
        std::vector<std::string> expected;
    };
    // With faces at 1.5, 3.5 and 5.5, a reach of 1.4 stops short of A, 3.6 takes in A and B but
    // not C, and an infinite reach takes in the three of them.
    const Case cases[] = {{1.4f, {}}, {3.6f, {"A", "B"}}, {Physics::kInfinity, {"A", "B", "C"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(names(Physics::raycastAll(glm::vec3(0.0f), kRight, c.maxDistance)), c.expected);
        // The yes-or-no form has to agree with the list: true exactly when raycastAll finds
        // something.
        EXPECT_EQ(Physics::raycast(glm::vec3(0.0f), kRight, c.maxDistance), !c.expected.empty());
    }
    // A ray that starts inside a collider does not hit it.
    ASSERT_TRUE(Physics::raycast({2.0f, 0.0f, 0.0f}, kRight, 100.0f, Physics::kAllLayers, hit));
    // The ray began at A's centre, so A is passed over and B, the next along +x, is the answer.
    EXPECT_EQ(hit.gameObject()->name(), "B");
}

TEST_F(PhysicsQueryTest, AHitOnAChildColliderNamesTheColliderAndTheBodysObject) {
    Rigidbody* body = box("Body", {0.0f, 10.0f, 0.0f});
    // Without gravity the body stays at y = 10, which keeps the expected hit points exact after
    // the step.
    body->useGravity = false;
    steps(1);
    // Added to a body already in the world, the arm becomes part of it.
    GameObject* arm = GameObject::create("Arm", &body->transform());
    // Local (3, 0, 0) under a body at (0, 10, 0) puts the arm at world (3, 10, 0), straight above
    // the point the ray starts from and clear of the body's own box.
    arm->transform().setLocalPosition({3.0f, 0.0f, 0.0f});
    auto* armCollider = arm->addComponent<BoxCollider>();

    const glm::vec3 from{3.0f, 0.0f, 0.0f};
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(from, up, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider(), armCollider);
    EXPECT_EQ(hit.rigidbody(), body);
    // The hit keeps two answers apart: collider() is the exact shape that was met, while
    // gameObject() is the object holding the body, here Body and not Arm.
    EXPECT_EQ(hit.gameObject(), &body->gameObject());
    // The arm's box keeps its default size. A bottom face at 10 - 0.5 = 9.5 means that size is one
    // unit.
    EXPECT_NEAR(hit.point.y, 9.5f, 1e-4f);
    EXPECT_EQ(armCollider->attachedRigidbody(), body);

    Object::destroy(armCollider);
    // A frame runs between the destroy and the next ray, so the test does not demand that the
    // collider vanish at once.
    steps(1);
    EXPECT_FALSE(Physics::raycast(from, up));
    // This ray goes up through x = 0 into the body's own box, to show that taking the arm away
    // left the other shape in place.
    ASSERT_TRUE(Physics::raycast({0.0f, 0.0f, 0.0f}, up, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.rigidbody(), body);
}

TEST_F(PhysicsQueryTest, LayerMasksChooseWhatARayMeets) {
    on("MONEY", wall("Coin", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f)));
    on("HELP", wall("Companion", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f)));
    on("Ignore Raycast", wall("Glass", {6.0f, 0.0f, 0.0f}, glm::vec3(1.0f)));
    wall("Crate", {8.0f, 0.0f, 0.0f}, glm::vec3(1.0f));

    struct Case {
        const char* what;
        int mask;
        const char* firstHit;
    };
    // The boxes stand at x = 2, 4, 6 and 8, so the first hit is the nearest one whose layer bit is
    // set in the mask. With MONEY and HELP cleared that is Glass at 6, ahead of Crate at 8: a mask
    // given explicitly reaches the Ignore Raycast layer too. A null firstHit means that the ray
    // should meet nothing.
    const Case cases[] = {
        {"everything", Physics::kAllLayers, "Coin"},
        {"all but coins", ~LayerMask::getMask({"MONEY"}), "Companion"},
        {"all but coins and companions", ~LayerMask::getMask({"MONEY", "HELP"}), "Glass"},
        {"the default set skips Ignore Raycast", Physics::kDefaultRaycastLayers, "Coin"},
        {"Default only", LayerMask::getMask({"Default"}), "Crate"},
        {"companions only", LayerMask::getMask({"HELP"}), "Companion"},
        {"nothing", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::raycast(glm::vec3(0.0f), kRight, 100.0f, c.mask, hit);
        // This must end the test on a mismatch: if something were hit in the "nothing" case, the
        // check below would compare a string with a null pointer.
        ASSERT_EQ(found, c.firstHit != nullptr);
        if (found) {
            EXPECT_EQ(hit.gameObject()->name(), c.firstHit);
        }
    }
    EXPECT_EQ(
        names(Physics::raycastAll(glm::vec3(0.0f), kRight, 100.0f, ~LayerMask::getMask({"MONEY"}))),
        (std::vector<std::string>{"Companion", "Glass", "Crate"}));
    // An unknown name adds nothing.
    EXPECT_EQ(LayerMask::getMask({"MONEY", "NoSuchLayer"}), 1 << 8);
}

TEST_F(PhysicsQueryTest, TheTriggerSettingDecidesWhetherQueriesMeetTriggers) {
    GameObject* door = wall("Door", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    door->getComponent<BoxCollider>()->isTrigger = true;
    wall("Wall", {4.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    // A trigger riding on a body follows the same setting.
    Rigidbody* man = box("Man", {6.0f, 5.0f, 0.0f});
    man->useGravity = false;
    GameObject* sensor = GameObject::create("Sensor", &man->transform());
    // Man's own box is at y = 5, out of the ray's way. The sensor, five below it, lands at world
    // (6, 0, 0), on the ray, and its hits are listed under the name Man.
    sensor->transform().setLocalPosition({0.0f, -5.0f, 0.0f});
    sensor->addComponent<SphereCollider>()->isTrigger = true;

    // The setting is switched off and on again, which covers both directions of the change, and
    // the last pass leaves it on.
    for (bool hitTriggers : {true, false, true}) {
        SCOPED_TRACE(hitTriggers);
        Physics::setQueriesHitTriggers(hitTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(glm::vec3(0.0f), kRight, 100.0f, Physics::kAllLayers, hit));
        EXPECT_EQ(hit.gameObject()->name(), hitTriggers ? "Door" : "Wall");
        std::vector<std::string> expected = hitTriggers
                                                ? std::vector<std::string>{"Door", "Wall", "Man"}
                                                : std::vector<std::string>{"Wall"};
        EXPECT_EQ(names(Physics::raycastAll(glm::vec3(0.0f), kRight)), expected);
        // The ball starts at x = -2 with radius 0.2, well clear of Door's face at 1.5, so the
        // sweep should meet the same objects in the same order as the ray.
        EXPECT_EQ(names(Physics::sphereCastAll({-2.0f, 0.0f, 0.0f}, 0.2f, kRight)), expected);
    }
}

TEST_F(PhysicsQueryTest, AQueryRevisionTellsWhetherAnythingChangedNearALine) {
    // The line a watcher looks along: y = 0, as far as rays reach.
    const glm::vec3 lo(-PhysicsWorld::kMaxQueryDistance, 0.0f, 0.0f);
    const glm::vec3 hi(PhysicsWorld::kMaxQueryDistance, 0.0f, 0.0f);
    wall("Near", {2.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    GameObject* far = wall("Far", {2.0f, 10.0f, 0.0f}, glm::vec3(1.0f));
    Rigidbody* faller = box("Faller", {6.0f, 20.0f, 0.0f});
    // Gravity stays off until a case below turns it on, so the first cases see a world at rest.
    faller->useGravity = false;
    steps(1);

    struct Case {
        const char* what;
        std::function<void()> act;
        int steps;
        bool changed;
    };
    // The cases run in order on one scene and build on each other, so they cannot be shuffled: the
    // gravity switched on for the fall far above is still on when the body, put down at y = 3,
    // drops through the line.
    const Case cases[] = {
        {"nothing moves", [] {}, 5, false},
        {"a wall moved well above the line",
         [&] {
             // A unit box at y = 10 spans 9.5 to 10.5, nowhere near y = 0.
             far->transform().setPosition({3, 10, 0});
         },
         1, false},
        {"a wall moved onto the line",
         [&] {
             // At y = 0.3 the box spans -0.2 to 0.8 and so crosses the line.
             far->transform().setPosition({2, 0.3f, 0});
         },
         1, true},
        {"a body falling far above", [&] { faller->useGravity = true; }, 10, false},
        {"a body put down still above",
         [&] {
             // No steps follow this move, so the answer rests on the new place alone: the box
             // spans 2.5 to 3.5, still above the line.
             faller->transform().setPosition({6, 3, 0});
         },
         0, false},
        {"a body falling through the line", [] {}, 50, true},
        {"a collider added anywhere",
         [&] {
             // Unlike a move, an added collider counts as a change even 50 units away from the
             // line.
             wall("Elsewhere", {0.0f, 50.0f, 0.0f}, glm::vec3(1.0f));
         },
         1, true},
        {"a layer changed", [&] { far->setLayer(8); }, 1, true},
        {"queries stop meeting triggers", [] { Physics::setQueriesHitTriggers(false); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the case acts, as the point in time that the question below refers back to.
        const std::uint64_t before = world().queryRevision();
        c.act();
        steps(c.steps);
        // The revision is read again and dropped, so the question about `before` is put after a
        // later reading and not just about the latest one.
        world().queryRevision();
        EXPECT_EQ(world().queriesChangedSince(before, lo, hi), c.changed);
    }
}

TEST_F(PhysicsQueryTest, ASphereSweepReportsEveryColliderItMeets) {
    // The blast of an explosive at the origin: a ball of radius 3 swept from 2 behind the
    // level plane along +z. It reaches everything within 3 in x-y, through walls.
    wall("Near", {1.0f, 0.0f, 0.0f}, glm::vec3(0.2f));  // inside the ball where it starts
    wall("Wall", {-1.5f, 0.0f, 0.0f}, {0.2f, 4.0f, 1.0f});
    // Its nearest edge is 2.4 from the axis at z = -0.1. From the ball's start at z = -2 that is
    // sqrt(2.4² + 1.9²), about 3.06, just outside the radius of 3. The ball touches it once its
    // centre is sqrt(9 - 5.76) = 1.8 behind the edge, after travelling 0.1. Crate has the same
    // numbers along y.
    wall("Behind", {-2.5f, 0.0f, 0.0f}, glm::vec3(0.2f));
    Rigidbody* crate = box("Crate", {0.0f, 2.5f, 0.0f}, glm::vec3(0.2f));
    crate->useGravity = false;
    wall("Far", {0.0f, -4.0f, 0.0f}, glm::vec3(0.2f));
    // The near face is 3.4 from the axis, and Far's is 3.9, both beyond the radius of 3, so
    // neither should be reported.
    wall("Beside", {3.5f, 0.0f, 0.0f}, glm::vec3(0.2f));

    std::vector<RaycastHit> hits = Physics::sphereCastAll(
        {0.0f, 0.0f, -2.0f}, 3.0f, {0.0f, 0.0f, 1.0f}, Physics::kInfinity, Physics::kAllLayers);
    std::vector<std::string> found = names(hits);
    std::vector<std::string> sorted = found;
    // Near and Wall tie at distance 0, and Behind and Crate are met at the same distance, so the
    // order within a tie is left open. Names are compared sorted, and the order of distances is
    // checked on its own.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Behind", "Crate", "Near", "Wall"}));
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        return a.distance < b.distance;
    }));
    // What the ball overlaps where it starts comes first, at distance 0; the rest are met on
    // the way.
    for (const RaycastHit& h : hits) {
        std::string name = h.gameObject()->name();
        SCOPED_TRACE(name);
        if (name == "Near" || name == "Wall") {
            EXPECT_EQ(h.distance, 0.0f);
        } else {
            // These two are met after about 0.1 of travel, so 0.05 leaves a margin while still
            // telling them from an overlap at the start.
            EXPECT_GT(h.distance, 0.05f);
        }
    }
    auto crateHit = std::find_if(hits.begin(), hits.end(), [](const RaycastHit& h) {
        return h.gameObject()->name() == "Crate";
    });
    ASSERT_NE(crateHit, hits.end());
    EXPECT_EQ(crateHit->rigidbody(), crate);
    // The ball first meets the crate's face at z = -0.1 with its centre at y = 0.
    EXPECT_NEAR(crateHit->point.z, -0.1f, 0.05f);

    // Near spans x = 0.9 to 1.1 and lies within 1.2 of the origin. The next closest, Wall, begins
    // at 1.4.
    std::vector<Collider*> inside = Physics::overlapSphere({0.0f, 0.0f, 0.0f}, 1.2f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside.front()->gameObject().name(), "Near");
}

TEST_F(PhysicsQueryTest, BoundsFollowScaleRotationAndTheBody) {
    GameObject* plank = wall("Plank", {1.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 1.0f});
    plank->getComponent<BoxCollider>()->center = {0.5f, 0.0f, 0.0f};
    plank->transform().setLocalScale({2.0f, 1.0f, 1.0f});
    plank->transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    // Read with no step since the changes, so the bounds must follow the transform as it stands.
    // The box is 4 x 1 with its centre 1 along local x; a turn of 90 degrees about z sends that to
    // +y, giving a centre of (1, 2 + 1) and half sizes of 0.5 and 2.
    Bounds b = plank->getComponent<BoxCollider>()->bounds();
    // Scaled to 4 x 1, centred 1 along its own x, then turned upright.
    EXPECT_NEAR(b.center.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.center.y, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);

    Rigidbody* man = box("Man", {0.0f, 10.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
    man->useGravity = false;
    man->setVelocity({0.0f, -1.0f, 0.0f});
    steps(10);
    Bounds mb = man->gameObject().getComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(mb.center.y, man->transform().position().y, 1e-4f);
    // At one unit a second downwards, ten steps move the body 10 * kStep.
    EXPECT_NEAR(mb.center.y, 10.0f - 10 * kStep, 1e-4f);
    // Extents are half sizes: a height of 2 gives 1.
    EXPECT_NEAR(mb.extents.y, 1.0f, 1e-4f);

    // A disabled collider reports empty bounds instead of its last ones.
    man->gameObject().getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(man->gameObject().getComponent<BoxCollider>()->bounds().extents, glm::vec3(0.0f));
}

}  // namespace
}  // namespace glintmoor
