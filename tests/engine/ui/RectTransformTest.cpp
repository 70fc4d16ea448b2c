/*
 * Checks how anchors, pivot, position and size become screen rectangles under a scaled canvas.
 * Rectangles are (left, bottom, right, top) in screen pixels with y pointing up, while positions
 * and sizes are given in reference pixels of a 1080x1920 canvas. The fixture uses a 450x800 screen
 * of the same shape, so expected values are plain multiples of one scale factor. Later tests add
 * nesting, scale, rotation and a screen of another shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {
namespace {

void expectRect(glm::vec4 actual, glm::vec4 expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 0.01f) << "component " << i;
    }
}

class RectTransformTest : public ::testing::Test {
protected:
    RectTransformTest() {
        Screen::setSize(450, 800);
        canvas = GameObject::create("Canvas");
        canvas->addComponent<Canvas>();
    }
    // The screen size is static, so it is put back for whatever test runs next.
    ~RectTransformTest() override { Screen::resetSize(); }

    RectTransform* add(const char* name, GameObject* parent, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        auto* rt = GameObject::create(name, &parent->transform())->addComponent<RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    Engine engine;
    GameObject* canvas = nullptr;
    // About 0.4167; 800/1920 gives the same value, so width and height agree on the scale.
    const float s = 450.0f / 1080.0f;  // the reference canvas scaled to 450x800
};

// The scale is the square root of (width/1080) times (height/1920). Doubling the width alone
// therefore gives sqrt(2), about 1.414, and not 2.
TEST(CanvasScaleTest, MeetsWidthAndHeightHalfwayInLogSpace) {
    EXPECT_NEAR(RectTransform::canvasScale(1080, 1920), 1.0f, 1e-6f);
    EXPECT_NEAR(RectTransform::canvasScale(450, 800), 450.0f / 1080.0f, 1e-5f);
    // A square screen: sqrt(1 * 1080/1920).
    EXPECT_NEAR(RectTransform::canvasScale(1080, 1080), 0.75f, 1e-5f);
    EXPECT_NEAR(RectTransform::canvasScale(2160, 1920), std::sqrt(2.0f), 1e-5f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeLayOutInReferencePixels) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec4 expected;
    };
    // The size is the anchor span plus the size delta times the scale. In the inset case the width
    // is 450 - 100 * s, about 408.3, and the centred pivot splits the loss evenly between both
    // sides. In the top-left case the pivot sits at (10 * s, 800 - 20 * s) and the box hangs down
    // from it by 100 * s, so its bottom is 800 - 120 * s.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         {225 - 50 * s, 400 - 50 * s, 225 + 50 * s, 400 + 50 * s}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 450, 800}},
        {"stretched inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-100, -200},
         {50 * s, 100 * s, 450 - 50 * s, 800 - 100 * s}},
        {"top-left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {200, 100},
         {10 * s, 800 - 120 * s, 210 * s, 800 - 20 * s}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}, {0, 30 * s, 450, 180 * s}},
        {"pivot at the right",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0.5f},
         {0, 0},
         {200, 100},
         {225 - 200 * s, 400 - 50 * s, 225, 400 + 50 * s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt =
            add(c.name, canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        expectRect(rt->screenRect(), c.expected);
    }
}

TEST_F(RectTransformTest, ChildrenLayOutInTheirParentsRectAndPlainObjectsFillIt) {
    RectTransform* panel = add("Panel", canvas, {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100});
    // Anchors from (0.5, 0) to (1, 1) with no size delta select the right half of the panel: the
    // panel spans x from about 4.17 to 87.5, so the child starts near 45.83.
    RectTransform* inner =
        add("Inner", &panel->gameObject(), {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    GameObject* plain = GameObject::create("Plain", &inner->transform());
    glm::vec4 p = panel->screenRect();
    glm::vec4 right(p.x + (p.z - p.x) * 0.5f, p.y, p.z, p.w);
    expectRect(inner->screenRect(), right);
    // An object without a RectTransform takes over its parent's rectangle, so nesting through
    // plain objects does not break the layout.
    expectRect(RectTransform::layoutRectOf(*plain), right);
    // The canvas root is the screen, whatever its own RectTransform says.
    canvas->addComponent<RectTransform>()->sizeDelta = {5, 5};
    expectRect(RectTransform::layoutRectOf(*canvas), {0, 0, 450, 800});
}

TEST_F(RectTransformTest, ScaleAndRotationTurnTheCornersAboutThePivotAndReachChildren) {
    RectTransform* panel =
        add("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {240, 120});
    RectTransform* child =
        add("Child", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Half scale turns 240x120 into 120x60 reference pixels, or 50x25 on screen. The pivot stays
    // at (225, 400), so the far corner lands at (275, 425).
    panel->transform().setLocalScale({0.5f, 0.5f, 1.0f});
    // Scaled about its bottom-left pivot at the screen centre.
    expectRect(panel->screenRect(), {225, 400, 225 + 120 * s, 400 + 60 * s});
    expectRect(child->screenRect(), panel->screenRect());
    // The layout rect itself ignores the scale.
    expectRect(panel->layoutRect(), {225, 400, 225 + 240 * s, 400 + 120 * s});

    // Scale goes back to 1 so that the corners below show the rotation alone.
    panel->transform().setLocalScale({1, 1, 1});
    panel->transform().setLocalEulerAngles({0, 0, 90});
    // Corner 0 is the bottom left, which is also the pivot and so stays put. Corner 1, the bottom
    // right, moves from 100 pixels right of it to 100 above, and corner 3, the top left, from 50
    // above to 50 left.
    auto c = panel->screenCorners();
    // A quarter turn anticlockwise: the bottom-right corner swings up above the pivot.
    EXPECT_NEAR(c[0].x, 225, 0.01f);
    EXPECT_NEAR(c[0].y, 400, 0.01f);
    EXPECT_NEAR(c[1].x, 225, 0.01f);
    EXPECT_NEAR(c[1].y, 400 + 240 * s, 0.01f);
    EXPECT_NEAR(c[3].x, 225 - 120 * s, 0.01f);
    EXPECT_NEAR(c[3].y, 400, 0.01f);
}

TEST_F(RectTransformTest, AnotherAspectScalesByTheGeometricMean) {
    // The size changes after the canvas was built, so the layout has to follow the current screen.
    // The scale is now sqrt(0.5625) = 0.75: position 100 becomes 75, and size 200 becomes 150,
    // ending at 225.
    Screen::setSize(1080, 1080);
    RectTransform* rt = add("Box", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    expectRect(rt->screenRect(), {75, 75, 225, 225});
    // size() answers in reference pixels, so the canvas scale does not show in it.
    EXPECT_NEAR(rt->size().x, 200.0f, 0.01f);
}

}  // namespace
}  // namespace glintmoor
