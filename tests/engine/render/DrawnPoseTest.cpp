#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraMatrices.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneCollector.h"

namespace glintmoor {
namespace {

constexpr float kSpeed = 3.0f;

// Two boxes gliding side by side at kSpeed, no gravity, one asking to be drawn interpolated, each
// with its picture on a child object (as a drawn stroke carries its parts).
class DrawnPoseTest : public ::testing::Test {
protected:
    struct Glider {
        Rigidbody* body;
        MeshRenderer* picture;
    };

    Glider glider(const char* name, float y, bool interpolation) {
        GameObject* object = GameObject::create(name);
        object->transform().setPosition({0.0f, y, 0.0f});
        object->addComponent<BoxCollider>();
        GameObject* part = GameObject::create(std::string(name) + "Part", &object->transform());
        part->transform().setLocalPosition({0.5f, 0.0f, 0.0f});
        auto* picture = part->addComponent<MeshRenderer>();
        auto* body = object->addComponent<Rigidbody>();
        body->useGravity = false;
        body->interpolation = interpolation;
        body->setVelocity({kSpeed, 0.0f, 0.0f});
        return {body, picture};
    }

    // Where the collector draws `picture`'s centre this frame.
    float drawnX(const MeshRenderer& picture) {
        DrawList list;
        collector.collect(CameraMatrices{}, list);
        for (const DrawList::Item& item : list.items) {
            if (item.isMesh && item.model[3].y == picture.transform().position().y) {
                return item.model[3].x;
            }
        }
        ADD_FAILURE() << "the picture was not drawn";
        return 0.0f;
    }

    Engine engine;
    SceneCollector collector;
};

// At 60 frames a second the 50 Hz steps come 0 or 1 a frame: the real pose stands still one
// frame in six and jumps the next, while the drawn one moves the same distance every frame, one
// step behind the real pose.
TEST_F(DrawnPoseTest, AnInterpolatedBodyMovesEvenlyBetweenStepsWhileItsRealPoseJumps) {
    Glider smooth = glider("Smooth", 0.0f, true);
    Glider stepped = glider("Stepped", 5.0f, false);
    engine.runFrames(12, 1.0f / 60.0f);

    const float perFrame = kSpeed / 60.0f;
    float lastDrawn = drawnX(*smooth.picture);
    float lastReal = smooth.picture->transform().position().x;
    bool realStoodStill = false;
    for (int frame = 0; frame < 30; ++frame) {
        engine.tick(1.0f / 60.0f);
        const float real = smooth.picture->transform().position().x;
        const float drawn = drawnX(*smooth.picture);
        SCOPED_TRACE(testing::Message() << "frame " << frame << ", real " << real);
        EXPECT_NEAR(drawn - lastDrawn, perFrame, 1e-4f);
        // A step behind the real pose, less the share of a step since it.
        const float behind = kSpeed * Engine::kFixedDeltaTime * (1.0f - engine.fixedStepFraction());
        EXPECT_NEAR(real - drawn, behind, 1e-4f);
        realStoodStill = realStoodStill || real == lastReal;
        // The body that does not ask is drawn where physics has it.
        EXPECT_EQ(drawnX(*stepped.picture), stepped.picture->transform().position().x);
        lastDrawn = drawn;
        lastReal = real;
    }
    EXPECT_TRUE(realStoodStill) << "the frames never fell between two steps";
    // Drawing changed nothing physics or the game sees.
    EXPECT_EQ(smooth.body->transform().position().x, stepped.body->transform().position().x);
}

// A pose written since the last step (a teleport, a scene moving it) is drawn at once, not
// blended towards; so is a body that has left the world.
TEST_F(DrawnPoseTest, ABodyMovedSinceTheLastStepOrOutOfTheWorldIsDrawnWhereItIs) {
    Glider smooth = glider("Smooth", 0.0f, true);
    engine.runFrames(7, 1.0f / 60.0f);
    ASSERT_GT(engine.fixedStepFraction(), 0.0f);
    ASSERT_NE(drawnX(*smooth.picture), smooth.picture->transform().position().x);

    smooth.body->transform().setPosition({20.0f, 0.0f, 0.0f});
    EXPECT_EQ(drawnX(*smooth.picture), 20.5f);

    engine.tick(1.0f / 60.0f);  // the teleport begins the next step: nothing sweeps from x = 0
    EXPECT_GE(drawnX(*smooth.picture), 20.5f);

    smooth.body->setEnabled(false);
    engine.runFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(drawnX(*smooth.picture), smooth.picture->transform().position().x);
}

}  // namespace
}  // namespace glintmoor
