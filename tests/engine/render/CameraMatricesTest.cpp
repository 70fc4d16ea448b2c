/*
 * Compares two routes from a world point to a pixel: the matrices meant for drawing, and the
 * camera's own conversion. They have to agree for both projections, or objects would be drawn away
 * from where the camera's screen conversions place them.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMatrices.h"

namespace glintmoor {
namespace {

// What the GPU does with the matrices: clip space, divide, viewport.
glm::vec2 drawnAt(const CameraMatrices& m, glm::vec3 world, int width, int height) {
    glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
    // The divide changes nothing for an orthographic camera, where w is 1; in perspective it
    // shrinks distant points. The result runs from -1 to 1, so 0, 0 lands on pixel 225, 400 of a
    // 450 by 800 screen.
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * width, (ndc.y + 1.0f) * 0.5f * height};
}

TEST(CameraMatricesTest, PointsLandOnTheCamerasOwnScreenPixels) {
    Engine engine;
    // Must come before aspect() is read, which then gives 450 / 800 = 0.5625.
    Screen::setSize(450, 800);
    GameObject* object = GameObject::create("Camera");
    auto* camera = object->addComponent<Camera>();
    object->transform().setPosition({3.0f, -1.0f, -8.0f});
    object->transform().setEulerAngles({10.0f, 25.0f, 5.0f});
    object->transform().setLocalScale({2.0f, 2.0f, 2.0f});
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->orthographic = orthographic;
        CameraMatrices m = CameraMatrices::of(*camera, camera->aspect());
        for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(4, 2, 3), glm::vec3(-2, 1, 5)}) {
            glm::vec3 expected = camera->worldToScreenPoint(world);
            // A point behind the near plane would not be drawn, so comparing its pixel would prove
            // nothing.
            ASSERT_GT(expected.z, camera->nearClipPlane);
            glm::vec2 drawn = drawnAt(m, world, 450, 800);
            EXPECT_NEAR(drawn.x, expected.x, 1e-2f);
            EXPECT_NEAR(drawn.y, expected.y, 1e-2f);
        }
        // The clip planes land on the ends of the depth range.
        for (auto [depth, ndcZ] :
             {std::pair{camera->nearClipPlane, -1.0f}, std::pair{camera->farClipPlane, 1.0f}}) {
            glm::vec3 world = camera->screenToWorldPoint({100, 200, depth});
            glm::vec4 clip = m.viewProjection * glm::vec4(world, 1.0f);
            EXPECT_NEAR(clip.z / clip.w, ndcZ, 1e-3f);
        }
    }
    Screen::resetSize();
}

}  // namespace
}  // namespace glintmoor
