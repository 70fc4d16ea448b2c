/*
 * Checks which camera counts as the main one and how screen pixels, world points and rays map onto
 * each other. The screen size is static state shared with other tests, so the fixture fixes it at
 * 450 by 800 before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace glintmoor {
namespace {

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(450, 800); }
    void TearDown() override { Screen::resetSize(); }

    Camera* addCamera(const char* tag) {
        GameObject* object = GameObject::create("Camera");
        object->setTag(tag);
        return object->addComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    addCamera("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* inactive = addCamera("MainCamera");
    inactive->gameObject().setActive(false);
    Camera* disabled = addCamera("MainCamera");
    disabled->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* usable = addCamera("MainCamera");
    EXPECT_EQ(Camera::main(), usable);
    // This camera was added before the usable one, so it takes over as soon as it is enabled. The
    // choice therefore has to follow the current state, not an earlier answer.
    disabled->setEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForBothProjections) {
    Camera* camera = addCamera("MainCamera");
    camera->transform().setPosition({3.0f, -1.0f, -8.0f});
    camera->transform().setEulerAngles({10.0f, 25.0f, 5.0f});
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        // The third number is the depth in front of the camera, in world units. It has to survive
        // the round trip along with the pixel.
        for (glm::vec3 screen : {glm::vec3(225, 400, 10), glm::vec3(0, 0, 2.5f),
                                 glm::vec3(450, 800, 30), glm::vec3(100, 650, 0.5f)}) {
            glm::vec3 world = camera->screenToWorldPoint(screen);
            expectNear(camera->worldToScreenPoint(world), screen);
        }
    }
}

TEST_F(CameraTest, RayStartsOnTheNearPlaneAndHeadsAway) {
    Camera* camera = addCamera("MainCamera");
    camera->transform().setPosition({0.0f, 0.0f, -10.0f});
    Ray centre = camera->screenPointToRay({225.0f, 400.0f});
    // The ray begins on the near plane, not at the camera's position at z = -10.
    expectNear(centre.origin, {0.0f, 0.0f, -10.0f + camera->nearClipPlane});
    expectNear(centre.direction, {0.0f, 0.0f, 1.0f});

    Ray corner = camera->screenPointToRay({450.0f, 0.0f});
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
    // Half of a 60 degree vertical field of view: tan(30°) is about 0.577. The half width is that
    // times 450 / 800, about 0.325. Pixel 450, 0 is the bottom right corner, hence positive x and
    // negative y.
    float halfHeight = std::tan(glm::radians(30.0f));
    expectNear(corner.direction,
               glm::normalize(glm::vec3(halfHeight * 450.0f / 800.0f, -halfHeight, 1.0f)));

    // An orthographic ray keeps the screen point and the camera's forward.
    camera->orthographic = true;
    Ray flat = camera->screenPointToRay({450.0f, 0.0f});
    expectNear(flat.direction, {0.0f, 0.0f, 1.0f});
    // The orthographic view reaches 5 units up and down, so its right edge is at 5 * 0.5625 =
    // 2.8125. Here the pixel moves the origin and leaves the direction alone, the reverse of
    // perspective, where it turns the ray.
    expectNear(flat.origin, {5.0f * 450.0f / 800.0f, -5.0f, -10.0f + camera->nearClipPlane});
}

}  // namespace
}  // namespace glintmoor
