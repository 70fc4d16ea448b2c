/*
 * Drives the move arm of the ice template against crates, an explosive, a shielded gunman, the
 * lock and walls. A test calls startMove, spawns its target, runs a frame or two and then moves
 * the finger with press, drag and release, reading the grabbed body from the hand's dragTarget.
 * Together the tests fix when a body is grabbed, what blocks it on the way, and whether it drops
 * or flies when let go.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/hands/HandDealMove.h"
#include "game/hands/HandMove.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Tnt.h"
#include "tests/game/hands/DrawMoveFixture.h"

namespace glintmoor {
namespace {

class HandMoveTest : public DrawMoveFixture {
protected:
    // A crate resting on the floor with its centre at x.
    GameObject* crate(float x) {
        // The floor's top is at y = 0, so a centre at 0.5 sets the crate down on it without a
        // fall.
        GameObject* object = spawn("Props/Crate", glm::vec3(x, 0.5f, 0.0f));
        frames(1);
        return object;
    }
};

TEST_F(HandMoveTest, SlidingOntoACrateGrabsItAtThatStepWithTheSameBeam) {
    HandMove* hand = startMove();
    ASSERT_NE(hand, nullptr);
    GameObject* box = crate(1.5f);
    press(glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FALSE(hand->dragTarget);
    ASSERT_EQ(beams(), 1);
    // Kept to compare by address after the grab: a count of one beam alone would not show that the
    // old one had been replaced.
    Hovl_Laser_new1* beam = hand->laser.get();
    expectNear(beam->Laser->getPosition(1), glm::vec3(0.0f, 3.0f, 0.0f));

    drag(glm::vec3(1.5f, 0.5f, 0.0f));
    ASSERT_EQ(hand->dragTarget.get(), box->getComponent<Rigidbody>());
    EXPECT_FALSE(hand->dragTarget->useGravity);
    EXPECT_EQ(beams(), 1);
    EXPECT_EQ(hand->laser.get(), beam) << "no new beam for a grab while dragging";

    // It follows the finger's movement, keeping its offset, and rests where it was left.
    drag(glm::vec3(1.0f, 2.0f, 0.0f));
    // The finger met the crate at its centre, (1.5, 0.5), so the offset kept is zero and the crate
    // ends up exactly at the finger's point.
    frames(2);
    expectNear(box->transform().position(), glm::vec3(1.0f, 2.0f, 0.0f), 1e-3f);
    seconds(1.0f);
    expectNear(box->transform().position(), glm::vec3(1.0f, 2.0f, 0.0f), 1e-3f);
    EXPECT_EQ(hand->dragTarget->velocity(), glm::vec3(0.0f));

    release();
    EXPECT_FALSE(hand->dragTarget);
    EXPECT_TRUE(box->getComponent<Rigidbody>()->useGravity);
    // The finger rested for a second before the release, so no speed is left over from the drag
    // and the crate falls straight down, keeping x at 1.0.
    seconds(1.0f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "dropped from rest";
    EXPECT_NEAR(box->transform().position().x, 1.0f, 0.02f);
}

TEST_F(HandMoveTest, TheGrabRayPassesCharactersAndCoinsAndTheBeamAimsAtTheCentreOffset) {
    HandMove* hand = startMove();
    ASSERT_NE(hand, nullptr);
    GameObject* box = crate(1.5f);
    box->getComponent<HandDealMove>()->centerOffset = glm::vec3(0.0f, 0.3f, 0.0f);
    glm::vec3 grip(1.5f, 0.3f, 0.0f);
    glm::vec3 tip = hand->shootAnchor->transform().position();
    // A character's body and a coin stand on the line from the arm to the crate.
    {
        Engine::ConstructionScope scope;
        GameObject* body = GameObject::create("CharacterBody");
        body->setLayer(LayerMask::nameToLayer(TagLayer::LAYER_BODY));
        // The body stands halfway along the line and the coin at 0.7 of it, so a ray that stopped
        // at either would never reach the crate.
        body->transform().setPosition(tip + (grip - tip) * 0.5f);
        body->addComponent<BoxCollider>()->size = glm::vec3(0.6f, 1.6f, 0.6f);
    }
    spawn("Level/Coin", tip + (grip - tip) * 0.7f);
    frames(1);
    RaycastHit first;
    // A ray against all layers proves the obstacle is real. Without this check the grab below
    // could succeed just because the body had missed the line.
    ASSERT_TRUE(Physics::raycast(tip, grip - tip, 100.0f, Physics::kAllLayers, first));
    ASSERT_EQ(first.gameObject()->name(), "CharacterBody") << "the body must stand in the way";

    press(grip);
    ASSERT_EQ(hand->dragTarget.get(), box->getComponent<Rigidbody>());
    // The beam itself ends on the first surface in its way; the arm shows where it aims.
    Transform& arm = hand->hand->transform();
    // The crate's centre is at y = 0.5 and its offset adds 0.3, so the arm must aim at 0.8
    // although the finger is at 0.3.
    glm::vec3 aim = glm::normalize(glm::vec3(1.5f, 0.8f, 0.0f) - arm.position());
    EXPECT_GT(glm::dot(arm.forward(), aim), 0.9999f);
    release();
}

TEST_F(HandMoveTest, TheShieldedGunmanDefendsAtThePressAndAtDragStepsAndIsNeverGrabbed) {
    HandMove* hand = startMove();
    ASSERT_NE(hand, nullptr);
    GameObject* gunman = spawn("Enemy/Enemy2", glm::vec3(1.5f, 0.0f, 0.0f));
    frames(2);
    Enemy2* enemy = gunman->getComponent<Enemy2>();
    press(glm::vec3(1.5f, 1.0f, 0.0f));
    EXPECT_FALSE(enemy->canShowNoActionEffect);
    EXPECT_FALSE(hand->dragTarget);
    // The finger stays down and still for longer than the reaction lasts, so the flag can only
    // drop again because of the drag step that follows.
    seconds(1.1f);
    ASSERT_TRUE(enemy->canShowNoActionEffect) << "the first reaction is over";
    drag(glm::vec3(1.5f, 1.2f, 0.0f));
    EXPECT_FALSE(enemy->canShowNoActionEffect) << "a drag step still pointing at him";
    EXPECT_FALSE(hand->dragTarget);
    // One sound for the press and one for the drag step; the rest in between adds none.
    EXPECT_EQ(played("Audio/enemy2Defense"), 2);
    release();
}

TEST_F(HandMoveTest, TheMoveHandOpensTheLockItPoints) {
    for (bool onPress : {true, false}) {
        SCOPED_TRACE(onPress ? "press" : "drag");
        ASSERT_NE(startMove(), nullptr);
        Ref<GameObject> lock = GameObject::find("Lock");
        // The drag case first presses at a free point, so that the lock is still closed and only
        // the later drag step can open it.
        press(onPress ? lockPoint() : glm::vec3(0.0f, 3.0f, 0.0f));
        if (!onPress) {
            ASSERT_TRUE(lock);
            drag(lockPoint());
        }
        EXPECT_FALSE(lock);
        EXPECT_TRUE(SceneQuery::findObjectOfType<Man>()->hasStartEscape);
        release();
    }
}

TEST_F(HandMoveTest, OnlyADefaultWallStopsADraggedCrateWithItsCentreOnTheSurface) {
    struct Case {
        const char* layer;
        bool stopped;
    };
    // The wall spans x 1.0 to 1.4; the finger goes on to x = 2.
    for (const Case& c :
         {Case{TagLayer::LAYER_DEFAULT, true}, Case{TagLayer::LAYER_SOLID, false}}) {
        SCOPED_TRACE(c.layer);
        HandMove* hand = startMove();
        ASSERT_NE(hand, nullptr);
        GameObject* box = crate(-1.0f);
        wall(1.0f, c.layer);
        frames(1);
        press(glm::vec3(-1.0f, 0.5f, 0.0f));
        ASSERT_TRUE(hand->dragTarget);
        // Lifted clear of the floor first. At y = 2 the sideways step then meets the wall, which
        // reaches up to y = 3, and nothing else.
        drag(glm::vec3(-1.0f, 2.0f, 0.0f));
        drag(glm::vec3(2.0f, 2.0f, 0.0f));
        if (c.stopped) {
            // Its centre stopped on the surface, half inside; the physics then pushes it out
            // on the side it came from.
            EXPECT_NEAR(box->transform().position().x, 1.0f, 0.2f);
            frames(4);
            // The upper bound keeps the centre on the near side of the face at x = 1; the lower
            // one rules out a push that throws the crate far back.
            EXPECT_LE(box->transform().position().x, 1.0f);
            EXPECT_GT(box->transform().position().x, 0.4f);
        } else {
            frames(4);
            // The solid layer, which does stop a drawn stroke, lets a dragged crate through to the
            // finger.
            EXPECT_NEAR(box->transform().position().x, 2.0f, 1e-3f);
        }
        // The height holds in both cases: the crate neither sags while held nor slides up or down
        // the wall.
        EXPECT_NEAR(box->transform().position().y, 2.0f, 1e-3f);
        release();
    }
}

TEST_F(HandMoveTest, AnExplosiveIsThrownOnlyWhenReleasedWithinTheThrowWindow) {
    struct Case {
        float rest;  // seconds the finger rests after the last drag step
        bool thrown;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.15f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.rest);
        HandMove* hand = startMove();
        ASSERT_NE(hand, nullptr);
        GameObject* barrel = spawn("Hazard/Tnt", glm::vec3(-1.0f, 0.4f, 0.0f));
        frames(2);
        glm::vec3 at = barrel->transform().position();
        press(at);
        ASSERT_TRUE(hand->dragTarget);
        // The two steps differ on purpose. Only the second moves sideways, so a speed averaged
        // over both frames would give 16 on x, not the 32 expected below.
        drag(at + glm::vec3(0.0f, 1.5f, 0.0f));
        drag(at + glm::vec3(0.5f, 2.0f, 0.0f));
        seconds(c.rest);
        Rigidbody* body = barrel->getComponent<Rigidbody>();
        // The release is queued where the pointer already is, so it adds no movement of its own,
        // and a single frame runs so that the speed is read right after the throw.
        Input::queuePointerUp(Input::pointerPosition());
        frames(1);
        // The last drag step went 0.5 right and 0.5 up in one 1/64 s frame.
        glm::vec3 v = body->velocity();
        if (c.thrown) {
            // 0.5 units in 1/64 of a second is 0.5 * 64 = 32 units a second. The looser bound on y
            // leaves room for gravity.
            EXPECT_NEAR(v.x, 32.0f, 1.0f);
            EXPECT_GT(v.y, 25.0f);
        } else {
            // After 0.3 seconds of rest the last step no longer counts, and the barrel just starts
            // to fall.
            EXPECT_NEAR(v.x, 0.0f, 1e-3f);
            EXPECT_LE(v.y, 0.0f);
        }
    }
}

}  // namespace
}  // namespace glintmoor
