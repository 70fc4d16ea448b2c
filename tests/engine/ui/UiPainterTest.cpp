/*
 * Checks the triangles that UI images turn into, first for single shapes and then for whole
 * canvases. The geometry tests call UiGeometry directly and judge the returned triangle list by
 * its area, bounding box and texture coordinates. The painter tests build a tree of canvases and
 * images, run UiPainter into a SpriteBatch and read back its vertices and clip runs. A plain image
 * there is six vertices, so a quad's place in the paint order is its first vertex index divided by
 * six. The fixture sets the screen size before a tree is built and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageData.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

namespace glintmoor {
namespace {

using Vertices = UiGeometry::Vertices;

// Sums half the absolute cross product of each three vertices, so winding doesn't matter, but
// overlapping triangles count twice. A 100 by 100 quad gives 5000 + 5000 = 10000. The bound is
// written i + 2 < size because size - 2 would wrap round on an empty list.
float area(const Vertices& v) {
    float total = 0.0f;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i + 1].position - v[i].position;
        glm::vec2 b = v[i + 2].position - v[i].position;
        total += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return total;
}

// Returns min x, min y, max x, max y, the same layout as the rects passed in. An empty list leaves
// the starting values, an inside-out box that equals no expected one.
glm::vec4 bounds(const Vertices& v) {
    glm::vec4 out(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& x : v) {
        out = {std::min(out.x, x.position.x), std::min(out.y, x.position.y),
               std::max(out.z, x.position.x), std::max(out.w, x.position.y)};
    }
    return out;
}

// Builds one image in a throwaway engine and returns its triangles without a canvas or painter.
// The vertices are plain values, so they outlive the engine that ends with this call. With no
// picture the texture coordinates still run from 0 to 1 over the rect.
Vertices geometry(Image::Type type, Image::FillMethod method, int origin, float amount,
                  bool clockwise = true, const ImageData* picture = nullptr,
                  glm::vec4 rect = {0, 0, 100, 100}) {
    Engine engine;
    Image* image = GameObject::create("I")->addComponent<Image>();
    image->type = type;
    image->fillMethod = method;
    image->fillOrigin = origin;
    image->fillAmount = amount;
    image->fillClockwise = clockwise;
    Vertices out;
    UiGeometry::addImage(out, *image, picture, rect, glm::vec4(1.0f), 1.0f);
    return out;
}

TEST(UiGeometryTest, LinearFillsCutTheQuadAndItsPicture) {
    // Both boxes are min x, min y, max x, max y: one in layout units, the other in texture
    // coordinates.
    struct Case {
        Image::FillMethod method;
        int origin;
        glm::vec4 box;
        glm::vec4 uvBox;
    };
    // Origin 0 keeps the low end (left or bottom) and origin 1 the high end. Half of 100 is 50, so
    // Horizontal from origin 1 keeps x from 50 to 100 and u from 0.5 to 1.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 0, 0.5f, 1}},
        {Image::FillMethod::Horizontal, 1, {50, 0, 100, 100}, {0.5f, 0, 1, 1}},
        {Image::FillMethod::Vertical, 0, {0, 0, 100, 50}, {0, 0, 1, 0.5f}},
        {Image::FillMethod::Vertical, 1, {0, 50, 100, 100}, {0, 0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        // Names the failing case by number, for example the method's value times ten plus 1 for
        // origin 1.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        Vertices v = geometry(Image::Type::Filled, c.method, c.origin, 0.5f);
        EXPECT_FLOAT_EQ(area(v), 5000.0f);
        glm::vec4 b = bounds(v);
        EXPECT_EQ(b, c.box);
        // A fill that squeezed the whole picture into the smaller quad would pass the area and box
        // checks, but its coordinates would leave this range.
        for (const auto& x : v) {
            EXPECT_GE(x.uv.x, c.uvBox.x);
            EXPECT_LE(x.uv.x, c.uvBox.z);
            EXPECT_GE(x.uv.y, c.uvBox.y);
            EXPECT_LE(x.uv.y, c.uvBox.w);
        }
    }
    // Nothing filled means no vertices at all, rather than triangles of zero area.
    EXPECT_TRUE(geometry(Image::Type::Filled, Image::FillMethod::Horizontal, 0, 0.0f).empty());
    // An amount above 1 is clamped: the result is the full 100 by 100 quad, not three times that.
    EXPECT_FLOAT_EQ(area(geometry(Image::Type::Filled, Image::FillMethod::Vertical, 0, 3.0f)),
                    10000.0f);
}

TEST(UiGeometryTest, RadialFillIsAFanFromTheCentreSweptFromItsOrigin) {
    // A quarter, clockwise from the bottom: the bottom-left quadrant, as two right triangles.
    Vertices quarter = geometry(Image::Type::Filled, Image::FillMethod::Radial360, 0, 0.25f);
    // The checks below index in threes and the loop would pass on an empty list, so the count has
    // to hold first.
    ASSERT_EQ(quarter.size(), 6u);
    EXPECT_NEAR(area(quarter), 2500.0f, 0.01f);
    glm::vec4 b = bounds(quarter);
    EXPECT_NEAR(b.x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.y, 0.0f, 1e-3f);
    EXPECT_NEAR(b.z, 50.0f, 1e-3f);
    EXPECT_NEAR(b.w, 50.0f, 1e-3f);
    for (std::size_t i = 0; i < quarter.size(); i += 3) {
        // Each triangle of the fan starts with the centre, at the middle of the picture too.
        EXPECT_EQ(quarter[i].position, glm::vec2(50, 50));
        EXPECT_EQ(quarter[i].uv, glm::vec2(0.5f, 0.5f));
        glm::vec2 p[3] = {quarter[i].position, quarter[i + 1].position, quarter[i + 2].position};
        bool right = false;
        for (int k = 0; k < 3; ++k) {
            // The dot product of the two edges leaving corner k is zero when the angle there is
            // right. For corners (50,50), (50,0), (0,0) the middle one gives (-50,0) · (0,50) = 0.
            // One such corner is enough.
            right =
                right || std::abs(glm::dot(p[(k + 1) % 3] - p[k], p[(k + 2) % 3] - p[k])) < 1e-3f;
        }
        EXPECT_TRUE(right) << "triangle " << i / 3;
    }
    // Anticlockwise from the right: the top-right quadrant.
    Vertices up = geometry(Image::Type::Filled, Image::FillMethod::Radial360, 1, 0.25f, false);
    b = bounds(up);
    EXPECT_NEAR(b.x, 50.0f, 1e-3f);
    EXPECT_NEAR(b.y, 50.0f, 1e-3f);
    EXPECT_NEAR(b.z, 100.0f, 1e-3f);
    EXPECT_NEAR(b.w, 100.0f, 1e-3f);
    // Eighths of a turn end on corners or edge midpoints, where the wedge's area is exact.
    for (float amount : {0.125f, 0.375f, 0.625f, 0.875f}) {
        SCOPED_TRACE(amount);
        // An eighth is the triangle between the centre, an edge midpoint and a corner: 50 * 50 / 2
        // = 1250, which is 0.125 * 10000.
        EXPECT_NEAR(area(geometry(Image::Type::Filled, Image::FillMethod::Radial360, 2, amount)),
                    amount * 10000.0f, 0.05f);
    }
}

TEST(UiGeometryTest, NineSliceKeepsTheBordersAndStretchesTheMiddle) {
    ImageData picture(40, 40);
    // Taken from 40 by 40, these borders leave a 20 by 20 middle. In the 200 by 100 target that
    // middle grows to 180 by 80, while the borders keep their sizes.
    picture.border = {10, 5, 10, 15};  // l, b, r, t
    Vertices v = geometry(Image::Type::Sliced, Image::FillMethod::Horizontal, 0, 1.0f, true,
                          &picture, {0, 0, 200, 100});
    // Nine pieces of two triangles each, 54 vertices; the slices below rely on six vertices a
    // piece.
    ASSERT_EQ(v.size(), 9u * 6u);
    // With nine pieces inside the rect, a gap or an overlap would move the sum away from 200 *
    // 100.
    EXPECT_FLOAT_EQ(area(v), 20000.0f);
    // The bottom-left piece is the border at its own size with the picture's corner on it.
    glm::vec4 corner = bounds(Vertices(v.begin(), v.begin() + 6));
    EXPECT_EQ(corner, glm::vec4(0, 0, 10, 5));
    // The third vertex of a piece is its far corner, here at (10, 5). It must sample 10/40 = 0.25
    // and 5/40 = 0.125, where the picture's own borders end.
    EXPECT_FLOAT_EQ(v[2].uv.x, 10.0f / 40.0f);
    EXPECT_FLOAT_EQ(v[2].uv.y, 5.0f / 40.0f);
    // The top-right piece.
    glm::vec4 last = bounds(Vertices(v.end() - 6, v.end()));
    // The right border starts at 200 - 10 = 190 and the top one at 100 - 15 = 85.
    EXPECT_EQ(last, glm::vec4(190, 85, 200, 100));
    // The first vertex of a piece is its near corner, so this is where the top border begins in
    // the picture: 1 - 0.375 = 0.625.
    EXPECT_FLOAT_EQ(v[v.size() - 6].uv.y, 1.0f - 15.0f / 40.0f);
}

TEST(UiGeometryTest, CuttingAHoleKeepsExactlyTheOutside) {
    Vertices quad;
    UiGeometry::addQuad(quad, {0, 0, 100, 100}, {0, 0, 1, 1}, glm::vec4(1.0f));
    // The hole is 40 by 40 and lies wholly inside the quad, so there is material left on all four
    // sides.
    Vertices cut = UiGeometry::cutHole(quad, {20, 30, 60, 70});
    EXPECT_NEAR(area(cut), 10000.0f - 40.0f * 40.0f, 0.01f);
    for (const auto& v : cut) {
        // Vertices on the hole's edge are expected, hence the half-unit margin. A triangle
        // spanning the hole has no vertex inside it; the area check catches that one.
        EXPECT_FALSE(v.position.x > 20.5f && v.position.x < 59.5f && v.position.y > 30.5f &&
                     v.position.y < 69.5f);
        // Vertices made by the cut need interpolated coordinates: one at x = 20 must carry u =
        // 0.2, or the picture would shift near the hole.
        EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f) << "uv follows the cut";
    }
    // The two extremes: a hole that covers the quad leaves no area, and one that misses it removes
    // none.
    EXPECT_NEAR(area(UiGeometry::cutHole(quad, {-10, -10, 110, 110})), 0.0f, 1e-3f);
    EXPECT_NEAR(area(UiGeometry::cutHole(quad, {200, 200, 300, 300})), 10000.0f, 1e-3f);
}

// A 1080x1920 screen, so reference pixels are screen pixels.
// Puts a grey copy of its graphic 5 layout pixels to the right, under it.
class ShadowRight : public MeshModifier {
public:
    // Rewrites the list in place and doubles it, six vertices becoming twelve. The shifted copy
    // comes first because later triangles paint over earlier ones.
    void modifyMesh(std::vector<SpriteBatch::Vertex>& vertices) const override {
        std::vector<SpriteBatch::Vertex> out = vertices;
        for (auto& v : out) {
            v.position.x += 5.0f;
            v.color = {0.5f, 0.5f, 0.5f, 1.0f};
        }
        // The originals are still untouched in the argument here, so they can follow the copy
        // before the swap replaces them.
        out.insert(out.end(), vertices.begin(), vertices.end());
        vertices.swap(out);
    }
};

// Holds one engine and one batch for a test. The screen size is set through static calls, so the
// destructor resets it to keep it from reaching the next test.
class UiPainterTest : public ::testing::Test {
protected:
    UiPainterTest() { Screen::setSize(1080, 1920); }
    ~UiPainterTest() override { Screen::resetSize(); }

    GameObject* canvas(const char* name, int order) {
        GameObject* c = GameObject::create(name);
        c->addComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // Takes the rect as corners in the parent's space. Anchors and pivot all sit at the bottom
    // left, so the position is simply the low corner: {100, 100, 300, 300} becomes position (100,
    // 100) and size (200, 200). A child's rect is therefore offset by its parent's corner.
    Image* image(const char* name, GameObject* parent, glm::vec4 rect, glm::vec4 color) {
        GameObject* o = GameObject::create(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {rect.x, rect.y};
        rt->sizeDelta = {rect.z - rect.x, rect.w - rect.y};
        auto* i = o->addComponent<Image>();
        i->color = color;
        return i;
    }
    // Starts from an empty batch, so a second call in a test counts its own vertices alone. It
    // returns a copy of them; the clip runs are read from the batch afterwards.
    Vertices painted() {
        batch.clear();
        UiPainter::paint(batch);
        return batch.vertices();
    }

    Engine engine;
    SpriteBatch batch;
};

// Low is created after High yet paints first, so order outranks creation. High and AlsoHigh tie at
// 2, and there creation decides.
TEST_F(UiPainterTest, CanvasesPaintByOrderThenCreationAndChildrenOverParents) {
    GameObject* high = canvas("High", 2);
    GameObject* low = canvas("Low", -1);
    GameObject* also = canvas("AlsoHigh", 2);
    image("H", high, {0, 0, 10, 10}, {1, 0, 0, 1});
    Image* parent = image("L", low, {0, 0, 10, 10}, {0, 1, 0, 1});
    image("LChild", &parent->gameObject(), {0, 0, 10, 10}, {0, 0.5f, 0, 1});
    image("A", also, {0, 0, 10, 10}, {0, 0, 1, 1});
    Vertices v = painted();
    ASSERT_EQ(v.size(), 24u);
    // One vertex from each quad in turn: L, its child, then H and A.
    EXPECT_EQ(v[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(v[6].color, glm::vec4(0, 0.5f, 0, 1));
    EXPECT_EQ(v[12].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(v[18].color, glm::vec4(0, 0, 1, 1));
}

// Outlines and shadows rewrite the graphic's triangles before the painter places them; a
// disabled one changes nothing.
TEST_F(UiPainterTest, AMeshModifierOnAGraphicPaintsWhatItMakesOfItsTriangles) {
    GameObject* c = canvas("C", 0);
    Image* img = image("I", c, {0, 0, 10, 10}, {1, 0, 0, 1});
    ShadowRight* shadow = img->gameObject().addComponent<ShadowRight>();
    Vertices v = painted();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) << "the copy first, under it";
    EXPECT_EQ(v[6].color, glm::vec4(1, 0, 0, 1));
    // The pair reaches x = 15 and the original alone x = 10, so the difference is the shift of 5.
    EXPECT_NEAR(bounds(v).z - bounds(Vertices(v.begin() + 6, v.end())).z, 5.0f, 1e-3f);
    shadow->setEnabled(false);
    EXPECT_EQ(painted().size(), 6u);
}

// One image for each reason to paint nothing: zero alpha, an inactive object, an empty fill and no
// canvas above it.
TEST_F(UiPainterTest, InvisibleInactiveAndCanvaslessImagesPaintNothing) {
    GameObject* c = canvas("C", 0);
    image("Clear", c, {0, 0, 10, 10}, {1, 1, 1, 0});
    image("Off", c, {0, 0, 10, 10}, {1, 1, 1, 1})->gameObject().setActive(false);
    image("Empty", c, {0, 0, 10, 10}, {1, 1, 1, 1})->fillAmount = 0.0f;
    // The previous line kept no pointer, so the image is found again by name. Filled with amount 0
    // makes no triangles.
    c->transform().find("Empty")->gameObject().getComponent<Image>()->type = Image::Type::Filled;
    GameObject* loose = GameObject::create("NoCanvas");
    image("Loose", loose, {0, 0, 10, 10}, {1, 1, 1, 1});
    EXPECT_TRUE(painted().empty());
}

TEST_F(UiPainterTest, AButtonTintsItsImageWithoutChangingItsColour) {
    GameObject* c = canvas("C", 0);
    Image* img = image("B", c, {0, 0, 100, 100}, {1, 0.5f, 1, 1});
    Button* button = img->gameObject().addComponent<Button>();
    button->setPressed(true);
    Vertices v = painted();
    ASSERT_FALSE(v.empty());
    // The tint multiplies the colour only in the painted vertices: 0.5 * 0.8 = 0.4, while the
    // image's own field stays at 0.5.
    EXPECT_NEAR(v[0].color.g, 0.4f, 1e-6f);
    EXPECT_EQ(img->color, glm::vec4(1, 0.5f, 1, 1));
    // Pressed, it shrinks about its pivot (the bottom-left corner here).
    EXPECT_NEAR(bounds(v).z, 94.0f, 1e-3f);
    button->setPressed(false);
    button->interactable = false;
    v = painted();
    // Released but not interactable, it fades from alpha 1 to 0.6 and is back at its full size of
    // 100.
    EXPECT_NEAR(v[0].color.a, 0.6f, 1e-6f);
    EXPECT_NEAR(bounds(v).z, 100.0f, 1e-3f);
}

TEST_F(UiPainterTest, MasksClipTheirDescendantsAndInvertedOnesCutAHole) {
    GameObject* c = canvas("C", 0);
    Image* maskImage = image("Mask", c, {100, 100, 300, 300}, {1, 1, 1, 1});
    Mask* mask = maskImage->gameObject().addComponent<Mask>();
    mask->showMaskGraphic = false;
    // Rects are relative, so Inner covers 100 to 500 on screen and sticks out of the mask's 100 to
    // 300.
    Image* inner = image("Inner", &maskImage->gameObject(), {0, 0, 400, 400}, {1, 0, 0, 1});
    Image* nested = image("Nested", &inner->gameObject(), {150, 0, 400, 400}, {0, 1, 0, 1});
    // This mask keeps its graphic visible, so Nested paints, clipped by the outer mask but not by
    // its own.
    nested->gameObject().addComponent<Mask>();
    image("Deep", &nested->gameObject(), {0, 0, 400, 400}, {0, 0, 1, 1});

    painted();
    // The hidden mask graphic paints nothing; Inner and Nested share a clip and so a run.
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(batch.runs()[0].clip, glm::vec4(100, 100, 300, 300));
    EXPECT_EQ(batch.runs()[0].count, 12u);
    // Nested starts at x = 100 + 150 = 250 and the outer mask ends at 300, which leaves a strip 50
    // wide for Deep.
    EXPECT_EQ(batch.runs()[1].clip, glm::vec4(250, 100, 300, 300)) << "nested masks intersect";

    mask->inverted = true;
    // Takes Nested and Deep out, so the area below is that of Inner alone.
    nested->gameObject().setActive(false);
    Vertices v = painted();
    EXPECT_NEAR(area(v), 400.0f * 400.0f - 200.0f * 200.0f, 0.5f);
    // An inverted mask cuts the triangles themselves, since a clip rect can't describe the outside
    // of a rect.
    EXPECT_FALSE(batch.runs()[0].clip.has_value());
}

// Expected order: Under (-1), A's own images (0), B's own image (5), then Over and its child (10).
// A2 comes before Over although it is the later sibling.
TEST_F(UiPainterTest, ANestedCanvasPaintsInItsOwnTurnInItsParentsLayout) {
    GameObject* a = canvas("A", 0);
    GameObject* b = canvas("B", 5);
    image("A1", a, {0, 0, 10, 10}, {1, 0, 0, 1});
    Image* over = image("Over", a, {100, 100, 200, 200}, {0, 1, 0, 1});
    over->gameObject().addComponent<Canvas>()->sortingOrder = 10;
    image("OverChild", &over->gameObject(), {0, 0, 10, 10}, {0, 0.5f, 0, 1});
    image("A2", a, {0, 0, 10, 10}, {1, 0.5f, 0, 1});
    GameObject* under = GameObject::create("Under", &b->transform());
    under->addComponent<Canvas>()->sortingOrder = -1;
    image("U", under, {0, 0, 10, 10}, {1, 1, 0, 1});
    image("B1", b, {0, 0, 10, 10}, {0, 0, 1, 1});

    Vertices v = painted();
    ASSERT_EQ(v.size(), 36u);
    const glm::vec4 expected[] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {1, 0.5f, 0, 1},
                                  {0, 0, 1, 1}, {0, 1, 0, 1}, {0, 0.5f, 0, 1}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i * 6].color, expected[i]) << "quad " << i;
    }
    // Still laid out inside its parent's rect.
    EXPECT_EQ(bounds(Vertices(v.begin() + 30, v.end())), glm::vec4(100, 100, 110, 110));

    // Disabled, a nested canvas hides its subtree as a disabled root does.
    over->gameObject().getComponent<Canvas>()->setEnabled(false);
    // Over and OverChild drop out, 36 - 12 = 24 vertices.
    EXPECT_EQ(painted().size(), 24u);
}

TEST_F(UiPainterTest, MasksAboveANestedCanvasStillClipIt) {
    GameObject* c = canvas("C", 0);
    GameObject* d = canvas("D", 2);
    Image* maskImage = image("Mask", c, {100, 100, 300, 300}, {1, 1, 1, 1});
    // With its graphic hidden the mask adds no quad, so the indices below start with Other.
    maskImage->gameObject().addComponent<Mask>()->showMaskGraphic = false;
    Image* inner = image("Inner", &maskImage->gameObject(), {0, 0, 400, 400}, {1, 0, 0, 1});
    inner->gameObject().addComponent<Canvas>()->sortingOrder = 4;
    // Two canvases down, the mask still applies.
    Image* deep = image("Deep", &inner->gameObject(), {50, 0, 400, 400}, {0, 1, 0, 1});
    deep->gameObject().addComponent<Canvas>()->sortingOrder = 3;
    image("Other", d, {0, 0, 10, 10}, {0, 0, 1, 1});

    painted();
    // D paints first, unclipped; then Deep and Inner share the mask's clip and so a run.
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_FALSE(batch.runs()[0].clip.has_value());
    EXPECT_EQ(batch.runs()[1].clip, glm::vec4(100, 100, 300, 300));
    EXPECT_EQ(batch.runs()[1].count, 12u);
    // Deep is a child of Inner but paints before it: between canvases the order decides, not the
    // parent.
    EXPECT_EQ(batch.vertices()[6].color, glm::vec4(0, 1, 0, 1)) << "order 3 before order 4";
    EXPECT_EQ(batch.vertices()[12].color, glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace glintmoor
