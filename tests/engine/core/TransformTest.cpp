/*
 * Checks the transform hierarchy: how local and world poses convert into each other, how Euler
 * angles map to rotations, and how parenting, lookup paths and sibling order behave. World values
 * are derived by applying a child's local scale, rotation and position, then its parent's; world
 * setters go the other way and store a local value. Axes follow x right, y up, z forward, with
 * angles in degrees. Vectors are compared within a tolerance because the results pass through
 * float quaternion arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/EngineFixture.h"

namespace glintmoor {
namespace {

using TransformTest = EngineFixture;

// Absolute, not relative, so it suits the small coordinates used in these tests.
constexpr float kEps = 1e-4f;

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// q and -q are the same rotation.
void expectSameRotation(const glm::quat& a, const glm::quat& b) {
    // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation,
    // hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f, 1e-5f);
}

TEST_F(TransformTest, ChildPoseComposesWithItsParents) {
    GameObject* parent = GameObject::create("Parent");
    GameObject* child = GameObject::create("Child", &parent->transform());
    Transform& p = parent->transform();
    Transform& c = child->transform();
    p.setLocalPosition({1, 2, 3});
    p.setLocalEulerAngles({0, 0, 90});
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({1, 0, 0});
    c.setLocalEulerAngles({0, 0, 45});
    c.setLocalScale({1, 3, 1});

    // The parent turns +x onto +y and doubles lengths.
    expectNear(c.position(), {1, 4, 3});
    // Turns about the same axis add up, 90 + 45 = 135, and scales multiply per axis, so y becomes
    // 2 * 3 = 6.
    expectNear(c.eulerAngles(), {0, 0, 135});
    expectNear(c.lossyScale(), {2, 6, 2});
    expectNear(c.right(), glm::normalize(glm::vec3(-1, 1, 0)));
    // One unit along the child's y is 6 world units along its up axis, for that same scale.
    expectNear(c.transformPoint({0, 1, 0}), c.position() + 6.0f * c.up());
    expectNear(c.inverseTransformPoint(c.transformPoint({0.5f, -2, 7})), {0.5f, -2, 7});

    // The world offset from the parent is (-4, 0, 0). Undoing the 90 degree turn gives (0, 4, 0),
    // and halving for the scale gives the local (0, 2, 0).
    c.setPosition({-3, 2, 3});
    expectNear(c.localPosition(), {0, 2, 0});
    expectNear(c.position(), {-3, 2, 3});
    // The local angle is 10 - 90 = -80, which reads back as 280 because angles are reported in [0,
    // 360).
    c.setEulerAngles({0, 0, 10});
    expectNear(c.localEulerAngles(), {0, 0, 280});
    expectNear(c.eulerAngles(), {0, 0, 10});

    // The child follows by exactly 3, so translate is not multiplied by the parent's own scale of
    // 2.
    p.translate({0, 0, -3});
    expectNear(c.position(), {-3, 2, 0});
}

TEST_F(TransformTest, EulerAnglesAreDegreesAppliedZThenXThenY) {
    // Each case turns a known axis so the order and the sign of every angle show.
    struct Case {
        glm::vec3 euler;
        glm::vec3 axis;
        glm::vec3 expected;
    };
    // The first three cases fix the sign of each angle. The last two fix the order: with y applied
    // before x, {90, 90, 0} would send forward to +x instead of down.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},   // z first sends up to -x, then y sends -x to +z
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x first sends forward down, y leaves it there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        expectNear(Transform::fromEulerDegrees(c.euler) * c.axis, c.expected);
    }
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;  // the angles read back, in [0, 360)
    };
    // At x = 90 the y and z turns share one axis, so only their difference survives: 30 - 20 reads
    // back as y = 10, z = 0. At x = -90 it is their sum, 0 + 45 = 45.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 10, 200}, {330, 10, 200}},
        {{0, 270, 0}, {0, 270, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, 360}, {0, 0, 0}},
        {{720, 0, 0}, {0, 0, 0}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89, 350, 5}, {271, 350, 5}},
        {{120, 0, 0}, {60, 180, 180}},  // x beyond 90 reads back as the equivalent in range
        {{90, 30, 0}, {90, 30, 0}},     // gimbal lock: the turn is read into y
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        glm::quat q = Transform::fromEulerDegrees(c.in);
        glm::vec3 back = Transform::toEulerDegrees(q);
        for (int i = 0; i < 3; ++i) {
            // The upper bound is strict, so a full turn has to read back as 0 and not as 360.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The tolerance is wider here because, near 90 degrees of x, a tiny error in the
        // quaternion becomes a much larger error in the angle.
        expectNear(back, c.out, 1e-2f);
        // Several cases read back as different angles than were put in, so rebuilding the rotation
        // shows that they still mean the same turn.
        expectSameRotation(Transform::fromEulerDegrees(back), q);
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
    for (bool worldPositionStays : {true, false}) {
        SCOPED_TRACE(worldPositionStays ? "world pose stays" : "local pose stays");
        GameObject* parent = GameObject::create("Parent");
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setEulerAngles({0, 90, 0});
        parent->transform().setLocalScale({2, 2, 2});
        GameObject* child = GameObject::create("Child");
        Transform& c = child->transform();
        c.setPosition({1, 2, 3});
        c.setEulerAngles({0, 0, 30});
        c.setLocalScale({4, 4, 4});

        // Keeping the world pose means the local values are recomputed, for example a local scale
        // of 4 / 2 = 2. Otherwise the local values stay and the child moves in the world.
        c.setParent(&parent->transform(), worldPositionStays);
        EXPECT_EQ(c.parent(), &parent->transform());
        if (worldPositionStays) {
            expectNear(c.position(), {1, 2, 3});
            expectNear(c.eulerAngles(), {0, 0, 30});
            expectNear(c.lossyScale(), {4, 4, 4});
        } else {
            expectNear(c.localPosition(), {1, 2, 3});
            expectNear(c.localEulerAngles(), {0, 0, 30});
            expectNear(c.localScale(), {4, 4, 4});
            // (1, 2, 3) doubled is (2, 4, 6); the 90 degree turn about y makes it (6, 4, -2), and
            // adding the parent's (10, 0, 0) gives (16, 4, -2).
            expectNear(c.position(), {16, 4, -2});
        }
        Object::destroyImmediate(parent);
    }
}

TEST_F(TransformTest, SetParentRefusesToMakeACycle) {
    GameObject* a = GameObject::create("A");
    GameObject* b = GameObject::create("B", &a->transform());
    // Both calls would put a transform above itself, so each is ignored and the existing links
    // stay as they were.
    a->transform().setParent(&b->transform());
    a->transform().setParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    EXPECT_TRUE(b->transform().isChildOf(a->transform()));
    EXPECT_FALSE(a->transform().isChildOf(b->transform()));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTargetKeepingUpUp) {
    struct Case {
        glm::vec3 target;
        bool vertical;  // straight up or down, where "up" cannot be kept
    };
    const Case cases[] = {{{0, 0, 10}, false}, {{5, 0, 0}, false},     {{-3, 4, -5}, false},
                          {{2, -1, 0}, false}, {{0, -2, 0.01f}, true}, {{0, 7, 0}, true},
                          {{0, -7, 0}, true}};
    // The parent is turned about all three axes so that lookAt, which takes a world target, must
    // convert its result into the parent's space.
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setEulerAngles({20, 40, 60});
    parent->transform().setPosition({1, 1, 1});
    GameObject* looker = GameObject::create("Looker", &parent->transform());
    Transform& t = looker->transform();
    t.setPosition({0, 0, 0});
    // The looker is not reset between cases, so each result has to hold whatever rotation the
    // previous target left.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.y << ", " << c.target.z);
        t.lookAt(c.target);
        expectNear(t.forward(), glm::normalize(c.target - t.position()));
        // This product is 1 only if the three axes are unit length, perpendicular and in the right
        // order; a mirrored frame would give -1.
        EXPECT_NEAR(glm::dot(glm::cross(t.up(), t.forward()), t.right()), 1.0f, kEps)
            << "right, up, forward stay a proper frame";
        if (!c.vertical) {
            // A level right axis rules out roll, but an upside-down pose also has one, so the sign
            // of up is checked as well.
            EXPECT_NEAR(t.right().y, 0.0f, kEps) << "no roll";
            EXPECT_GT(t.up().y, 0.0f);
        }
    }
}

TEST_F(TransformTest, FindsObjectsByPath) {
    GameObject* root = GameObject::create("Root");
    GameObject* arm = GameObject::create("Arm", &root->transform());
    GameObject* tip = GameObject::create("Tip", &arm->transform());
    GameObject* hidden = GameObject::create("Hidden", &arm->transform());
    // Set inactive to tell the two lookups apart: Transform::find returns it, GameObject::find
    // does not.
    hidden->setActive(false);

    EXPECT_EQ(root->transform().find("Arm/Tip"), &tip->transform());
    EXPECT_EQ(root->transform().find("Arm"), &arm->transform());
    EXPECT_EQ(root->transform().find("Arm/Hidden"), &hidden->transform())
        << "a transform path also finds inactive children";
    EXPECT_EQ(root->transform().find("Tip"), nullptr) << "only direct children match a part";
    EXPECT_EQ(root->transform().find("Arm/Nope"), nullptr);
    EXPECT_EQ(root->transform().find(""), &root->transform());

    struct Case {
        const char* path;
        GameObject* expected;
    };
    // A path without a leading slash may begin at any depth, so "Tip" and "Arm/Tip" both match.
    // Each further part must be a direct child, which is why "Root/Tip" fails.
    const Case cases[] = {
        {"Tip", tip},
        {"Arm/Tip", tip},
        {"Root/Arm/Tip", tip},
        {"/Root/Arm", arm},
        {"/Arm/Tip", nullptr},  // rooted paths start at a root object
        {"Arm/Hidden", nullptr},
        {"Hidden", nullptr},
        {"Root/Tip", nullptr},
        {"Nope", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameObject::find(c.path), c.expected) << c.path;
    }
}

TEST_F(TransformTest, ChildrenKeepTheirSiblingOrder) {
    GameObject* parent = GameObject::create("Parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"A", "B", "C", "D"}) {
        kids.push_back(GameObject::create(name, &parent->transform()));
    }
    // Reads the children afresh on each call, while kids keeps creation order: kids[3] is D
    // wherever D now stands.
    auto order = [&] {
        std::string names;
        for (std::size_t i = 0; i < parent->transform().childCount(); ++i) {
            names += parent->transform().child(i)->gameObject().name();
        }
        return names;
    };
    EXPECT_EQ(order(), "ABCD");
    EXPECT_EQ(kids[2]->transform().siblingIndex(), 2u);

    kids[3]->transform().setSiblingIndex(0);
    EXPECT_EQ(order(), "DABC");
    // An index past the end is clamped, so 99 moves A to the last place, index 3.
    kids[0]->transform().setSiblingIndex(99);
    EXPECT_EQ(order(), "DBCA");
    EXPECT_EQ(kids[0]->transform().siblingIndex(), 3u);

    // Detaching B leaves DCA; it does not get its old place back when it returns.
    kids[1]->transform().setParent(nullptr);
    kids[1]->transform().setParent(&parent->transform());
    EXPECT_EQ(order(), "DCAB") << "a reparented child joins at the end";
    Object::destroy(kids[2]);
    // The destroyed child leaves the list during this frame, and the others close the gap in
    // order.
    frames(1);
    EXPECT_EQ(order(), "DAB");
}

}  // namespace
}  // namespace glintmoor
