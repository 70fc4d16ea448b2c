#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/hands/DrawObj.h"
#include "game/hands/HandDraw.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/Man.h"
#include "tests/game/hands/DrawMoveFixture.h"

namespace glintmoor {
namespace {

class HandDrawTest : public DrawMoveFixture {
protected:
    HandDraw* startDraw() { return dynamic_cast<HandDraw*>(start(HandType::DRAW)); }

    std::vector<DrawObj*> strokes() const {
        std::vector<DrawObj*> out;
        engine.forEachComponent([&](const Component& c) {
            if (auto* s = dynamic_cast<const DrawObj*>(&c); s != nullptr && !c.isDestroying()) {
                out.push_back(const_cast<DrawObj*>(s));
            }
        });
        return out;
    }

    // Presses at `from`, moves the finger there in `steps` even steps, and keeps it down.
    void stroke(const glm::vec3& from, const glm::vec3& to, int steps) {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            drag(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
};

TEST_F(HandDrawTest, ATapWithoutMovementLeavesOneJointThatFallsAsABody) {
    HandDraw* hand = startDraw();
    ASSERT_NE(hand, nullptr);
    press(glm::vec3(0.5f, 3.0f, 0.0f));
    ASSERT_EQ(strokes().size(), 1u);
    DrawObj* s = strokes()[0];
    EXPECT_EQ(s->transform().childCount(), 1u);
    EXPECT_EQ(s->transform().child(0)->gameObject().layer(),
              LayerMask::nameToLayer(TagLayer::LAYER_DRAW));
    EXPECT_EQ(s->gameObject().getComponent<Rigidbody>(), nullptr) << "held in place while open";
    seconds(0.5f);
    expectNear(s->transform().child(0)->position(), glm::vec3(0.5f, 3.0f, 0.0f));

    release();
    auto* body = s->gameObject().getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass, 100.0f);
    EXPECT_TRUE(body->continuousCollision);
    EXPECT_EQ(s->transform().child(0)->gameObject().layer(),
              LayerMask::nameToLayer(TagLayer::LAYER_DEFAULT));
    seconds(0.4f);
    EXPECT_LT(s->transform().child(0)->position().y, 2.5f) << "it falls";
    seconds(2.0f);
    EXPECT_NEAR(s->transform().child(0)->position().y, 0.06f, 0.02f) << "and rests on the floor";
}

TEST_F(HandDrawTest, APressBehindAnObjectDrawsNothingAndBehindTheLockFreesTheMan) {
    struct Case {
        glm::vec3 finger;
        bool lockGoes;
    };
    for (const Case& c : {Case{lockPoint(), true}, Case{glm::vec3(1.0f, -0.5f, 0.0f), false}}) {
        SCOPED_TRACE(c.lockGoes ? "behind the lock" : "behind the floor");
        ASSERT_NE(startDraw(), nullptr);
        Ref<GameObject> lock = GameObject::find("Lock");
        press(c.finger);
        EXPECT_EQ(static_cast<bool>(lock), !c.lockGoes);
        EXPECT_EQ(SceneQuery::findObjectOfType<Man>()->hasStartEscape, c.lockGoes);
        EXPECT_TRUE(strokes().empty());
        EXPECT_EQ(beams(), 1) << "the beam shows even where nothing is drawn";

        // Sliding off the object opens the stroke at the first free point the finger reaches.
        drag(glm::vec3(1.0f, 2.0f, 0.0f));
        ASSERT_EQ(strokes().size(), 1u);
        expectNear(strokes()[0]->transform().child(0)->position(), glm::vec3(1.0f, 2.0f, 0.0f));
        release();
    }
}

TEST_F(HandDrawTest, AStrokeDraggedIntoAWallStopsShortOnTheSideItCameFrom) {
    struct Case {
        glm::vec3 from;
        glm::vec3 to;
        float expectedEndX;  // 0.2 before the wall's near face
    };
    // The wall spans x 1.0 to 1.4.
    for (const Case& c : {Case{glm::vec3(-1.0f, 2.0f, 0.0f), glm::vec3(3.0f, 2.0f, 0.0f), 0.8f},
                          Case{glm::vec3(3.0f, 2.0f, 0.0f), glm::vec3(-1.0f, 2.0f, 0.0f), 1.6f}}) {
        SCOPED_TRACE(c.expectedEndX);
        HandDraw* hand = startDraw();
        ASSERT_NE(hand, nullptr);
        wall(1.0f, TagLayer::LAYER_SOLID);
        stroke(c.from, c.to, 7);  // no finger point on a face of the wall
        ASSERT_EQ(strokes().size(), 1u);
        DrawObj* s = strokes()[0];
        EXPECT_NEAR(hand->lastPos.x, c.expectedEndX, 1e-3f);
        for (Transform* piece : s->transform().children()) {
            Bounds b = piece->gameObject().getComponent<Collider>()->bounds();
            EXPECT_TRUE(b.max().x <= 1.0f || b.min().x >= 1.4f) << "a piece inside the wall";
            EXPECT_TRUE((c.from.x < 1.0f) == (b.max().x <= 1.0f)) << "a piece beyond the wall";
        }
        release();
    }
}

TEST_F(HandDrawTest, TheOpenStrokeDoesNotStopItselfButClosedStrokesAndNotCoinsStopNewOnes) {
    HandDraw* hand = startDraw();
    ASSERT_NE(hand, nullptr);
    // Without gravity the closed stroke stays where it was drawn.
    Physics::setGravity(glm::vec3(0.0f));
    spawn("Level/Coin", glm::vec3(1.5f, 3.0f, 0.0f));
    // Right, up, then back left and down through its own first bar: nothing stops it.
    press(glm::vec3(-1.0f, 3.0f, 0.0f));
    drag(glm::vec3(1.0f, 3.0f, 0.0f));
    drag(glm::vec3(1.0f, 4.0f, 0.0f));
    drag(glm::vec3(0.0f, 4.0f, 0.0f));
    drag(glm::vec3(0.0f, 2.0f, 0.0f));
    expectNear(hand->lastPos, glm::vec3(0.0f, 2.0f, 0.0f));
    // Through the coin, too.
    drag(glm::vec3(3.0f, 4.0f, 0.0f));
    expectNear(hand->lastPos, glm::vec3(3.0f, 4.0f, 0.0f));
    release();
    ASSERT_EQ(strokes().size(), 1u);

    // A second stroke upwards through the closed one's first bar stops 0.2 below it.
    stroke(glm::vec3(-0.5f, 1.0f, 0.0f), glm::vec3(-0.5f, 5.0f, 0.0f), 4);
    // The bars are 0.12 thick.
    EXPECT_NEAR(hand->lastPos.y, 3.0f - 0.06f - 0.2f, 1e-3f);
    release();
    // And a press on the closed stroke opens nothing.
    size_t before = strokes().size();
    press(glm::vec3(0.5f, 3.0f, 0.0f));
    EXPECT_EQ(strokes().size(), before);
    release();
}

TEST_F(HandDrawTest, AClosedStrokeTipsAndSlidesOnlyInThePlayPlane) {
    ASSERT_NE(startDraw(), nullptr);
    {
        // A ledge with its right edge at x = 1 and its top at y = 2.
        Engine::ConstructionScope scope;
        GameObject* ledge = GameObject::create("Ledge");
        ledge->transform().setPosition(glm::vec3(0.0f, 1.5f, 0.0f));
        ledge->addComponent<BoxCollider>()->size = glm::vec3(2.0f, 1.0f, 2.0f);
    }
    // An L whose weight lies past the ledge's edge: it topples over it, about z only.
    press(glm::vec3(0.2f, 3.5f, 0.0f));
    drag(glm::vec3(1.2f, 3.5f, 0.0f));
    drag(glm::vec3(2.2f, 3.5f, 0.0f));
    drag(glm::vec3(2.2f, 2.3f, 0.0f));
    release();
    ASSERT_EQ(strokes().size(), 1u);
    Transform& root = strokes()[0]->transform();
    glm::quat before = root.rotation();
    seconds(2.0f);
    glm::quat turn = root.rotation() * glm::inverse(before);
    EXPECT_GT(std::abs(turn.z), 0.05f) << "the L must have turned for the check to mean anything";
    EXPECT_NEAR(turn.x, 0.0f, 1e-4f);
    EXPECT_NEAR(turn.y, 0.0f, 1e-4f);
    for (Transform* piece : root.children()) {
        EXPECT_NEAR(piece->position().z, 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace glintmoor
