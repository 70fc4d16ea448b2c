/*
 * Draws small frames with a real GLES context and judges them by the pixels read back and the
 * renderer's own counts. The context and the renderer are made once and shared by the suite, while
 * the engine, and with it the scene, is new for each test. A test adds a camera and objects, calls
 * frame(), then samples the image at screen positions, often ones found with the camera's
 * worldToScreenPoint(). Interface quads go into a sprite batch that is drawn with the scene and
 * keeps its quads from frame to frame. Where no context can be had, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/GlContext.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

// Several tests give quads and samples in plain numbers that suit 90 x 160, such as the corner
// square from (80, 150) to (90, 160). A change of size must go through those too.
constexpr int kWidth = 90;
constexpr int kHeight = 160;

// Each call gives a new material, so tests can change theirs without touching another's. The
// shader name is not checked here; an unknown one shows up when it is drawn.
std::shared_ptr<Material> makeMaterial(const std::string& shader, Color color) {
    auto m = std::make_shared<Material>("test " + shader);
    m->shader = shader;
    m->color = color;
    return m;
}

// `expected` runs from 0 to 1 and the tolerance is in steps of 255, applied to each channel by
// itself. An expected 0.5 becomes 128, so 122 to 134 pass with the default. Alpha is not compared.
bool nearPixel(glm::u8vec4 pixel, glm::vec3 expected, int tolerance = 6) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(static_cast<int>(pixel[i]) -
                     static_cast<int>(std::lround(expected[i] * 255))) > tolerance) {
            return false;
        }
    }
    return true;
}

// to_string() prints the channels as numbers; streamed as they are, bytes would come out as
// characters.
std::string describe(glm::u8vec4 p) {
    return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) +
           ")";
}

// Also the colour of a frame drawn without a camera, so isBackground() serves both cases, as long
// as a test leaves the camera's colour alone.
const glm::vec3 kBackground{Camera::kDefaultBackground.r, Camera::kDefaultBackground.g,
                            Camera::kDefaultBackground.b};

class GlRendererTest : public ::testing::Test {
protected:
    // The renderer needs a working context, so it is not even made without one. The result of
    // init() is kept for SetUp() to judge, test by test.
    static void SetUpTestSuite() {
        context_ = new GlContext(kWidth, kHeight);
        if (context_->ok()) {
            renderer_ = new GlRenderer();
            initialised_ = renderer_->init();
        }
    }
    // The renderer goes first, while the context its GL objects belong to still exists. Without a
    // context it was never made, and deleting null does nothing.
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
        delete context_;
        context_ = nullptr;
    }

    // A machine without a context skips, but a renderer that fails to start on a good context is a
    // failure.
    void SetUp() override {
        if (!context_->ok()) {
            GTEST_SKIP() << "no GLES 3.0 context: " << context_->error();
        }
        ASSERT_TRUE(initialised_) << "the renderer did not start";
        Screen::setSize(kWidth, kHeight);
        engine_.emplace();
    }
    // Runs after a skipped SetUp() too; the engine is then empty and reset() does nothing. The
    // screen size is static and would otherwise carry over to other tests.
    void TearDown() override {
        engine_.reset();
        Screen::resetSize();
    }

    // A new, empty engine for the next case of a table.
    void freshEngine() {
        // The camera and objects of a case must be added after this call, as the new engine starts
        // without them. The overlay is not touched and keeps its quads.
        engine_.reset();
        engine_.emplace();
    }

    // The default place, ten units back, looks along +z, so a larger z is farther away. The tag
    // lets tests reach this camera through Camera::main().
    Camera* addCamera(glm::vec3 position = {0, 0, -10}) {
        GameObject* object = GameObject::create("Main Camera");
        object->setTag("MainCamera");
        object->transform().setPosition(position);
        return object->addComponent<Camera>();
    }

    MeshRenderer* addMesh(MeshRenderer::Mesh mesh, glm::vec3 position,
                          std::shared_ptr<Material> material) {
        GameObject* object = GameObject::create("Mesh");
        object->transform().setPosition(position);
        auto* renderer = object->addComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->setMaterial(std::move(material));
        return renderer;
    }

    // renderFrame() leaves the overlay as it is, so a quad added once appears in each later frame
    // of the test. The counts from stats() belong to the latest call.
    ImageData frame() {
        renderer_->renderFrame(kWidth, kHeight, overlay_);
        return renderer_->readPixels(kWidth, kHeight);
    }
    // Screen pixels, origin bottom-left as the game counts them.
    static glm::u8vec4 at(const ImageData& image, int x, int y) {
        // The image stores its top row first: y = 0 reads row 159 and y = 159 reads row 0.
        return image.pixel(x, kHeight - 1 - y);
    }
    static glm::u8vec4 centre(const ImageData& image) { return at(image, kWidth / 2, kHeight / 2); }
    static bool isBackground(glm::u8vec4 p) { return nearPixel(p, kBackground); }

    const GlRenderer::Stats& stats() const { return renderer_->lastFrameStats(); }

    static GlContext* context_;
    static GlRenderer* renderer_;
    static bool initialised_;
    // Optional because it is built in SetUp(), after the screen size is set, and replaced between
    // the cases of a table.
    std::optional<Engine> engine_;
    SpriteBatch overlay_;
};

GlContext* GlRendererTest::context_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;
bool GlRendererTest::initialised_ = false;

TEST_F(GlRendererTest, WithoutACameraOnlyTheClearAndTheOverlayDraw) {
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Unlit", {1, 0, 0, 1}));
    ImageData image = frame();
    EXPECT_TRUE(isBackground(centre(image))) << describe(centre(image));
    // The clear is not counted as a draw call, and the cube is not submitted at all.
    EXPECT_EQ(stats().drawCalls, 0);

    const glm::vec2 corners[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // No picture, so the quad is filled with its plain colour. It covers the lowest, leftmost 10 x
    // 10 pixels, with (5, 5) at its middle.
    overlay_.addQuad(nullptr, corners, {0, 0, 1, 1}, {0, 1, 0, 1});
    image = frame();
    EXPECT_TRUE(nearPixel(at(image, 5, 5), {0, 1, 0})) << describe(at(image, 5, 5));
    EXPECT_EQ(stats().drawCalls, 1);
}

TEST_F(GlRendererTest, CameraBackgroundColourClearsTheFrame) {
    addCamera()->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    ImageData image = frame();
    EXPECT_TRUE(nearPixel(at(image, 0, 0), {0.2f, 0.4f, 0.6f})) << describe(at(image, 0, 0));
}

TEST_F(GlRendererTest, RedCubeCoversTheCentreAndNotTheCorners) {
    addCamera();
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Standard", {1, 0, 0, 1}));
    ImageData image = frame();
    // "Standard" is lit, so the exact red depends on the shading. The checks ask for a clear lead
    // of red over the other channels instead.
    glm::u8vec4 c = centre(image);
    EXPECT_GT(c.r, 120) << describe(c);
    EXPECT_GT(c.r, c.g + 60) << describe(c);
    EXPECT_GT(c.r, c.b + 60) << describe(c);
    for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(kWidth - 1, kHeight - 1)}) {
        EXPECT_TRUE(isBackground(at(image, corner.x, corner.y)));
    }
    EXPECT_EQ(stats().drawCalls, 1);
    // Six faces of two triangles each.
    EXPECT_EQ(stats().triangles, 12);
}

// The drawn image of a small sphere sits where the camera's own mapping puts its centre.
TEST_F(GlRendererTest, ObjectsAreDrawnAtTheirWorldToScreenPixel) {
    struct Case {
        const char* name;
        bool orthographic;
        glm::vec3 cameraPosition;
        glm::vec3 cameraAngles;
        glm::vec3 object;
    };
    for (const Case& c : {
             Case{"perspective", false, {0, 0, -10}, {0, 0, 0}, {1.5f, 2.0f, 0.0f}},
             Case{"perspective turned", false, {2, 1, -8}, {10, -15, 5}, {0.0f, -1.0f, 1.0f}},
             Case{"orthographic", true, {0, 0, -10}, {0, 0, 0}, {-1.5f, -2.5f, 3.0f}},
             Case{"orthographic turned", true, {1, 0, -5}, {-5, 20, 0}, {2.0f, 1.0f, 0.0f}},
         }) {
        SCOPED_TRACE(c.name);
        freshEngine();
        Camera* camera = addCamera(c.cameraPosition);
        camera->transform().setEulerAngles(c.cameraAngles);
        camera->orthographic = c.orthographic;
        MeshRenderer* ball =
            addMesh(MeshRenderer::Mesh::Sphere, c.object, makeMaterial("Unlit", {1, 0, 0, 1}));
        // In perspective the middle of a sphere's outline is not quite where its centre lands. A
        // small ball keeps that gap within the one pixel allowed below.
        ball->meshSize = glm::vec3(0.4f);
        ImageData image = frame();
        // Averages the places of all red pixels to find the middle of the drawn ball. The half
        // added to x and y takes the pixel's centre rather than its lower left corner.
        glm::vec2 sum(0.0f);
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (nearPixel(at(image, x, y), {1, 0, 0}, 40)) {
                    sum += glm::vec2(x + 0.5f, y + 0.5f);
                    ++count;
                }
            }
        }
        // Must stop the test here: with no red pixel found, the averages below would divide by
        // zero.
        ASSERT_GT(count, 4);
        glm::vec3 expected = camera->worldToScreenPoint(c.object);
        EXPECT_NEAR(sum.x / count, expected.x, 1.0f);
        EXPECT_NEAR(sum.y / count, expected.y, 1.0f);
    }
}

TEST_F(GlRendererTest, BlendedAndAdditiveSurfacesMixWithWhatIsBehind) {
    struct Case {
        const char* shader;
        Color color;
        glm::vec3 expected;
    };
    // "Unlit" mixes by alpha: red at 0.5 over blue gives 1 x 0.5 red and 1 x (1 - 0.5) blue.
    // "Additive" adds colour times alpha and takes nothing away, so blue stays at 1 while red is 1
    // or 0.5.
    for (const Case& c : {Case{"Unlit", {1, 0, 0, 0.5f}, {0.5f, 0, 0.5f}},
                          Case{"Additive", {1, 0, 0, 1}, {1, 0, 1}},
                          Case{"Additive", {1, 0, 0, 0.5f}, {0.5f, 0, 1}}}) {
        SCOPED_TRACE(c.shader);
        freshEngine();
        addCamera();
        // Behind the sphere at z = 2 and large enough to fill the frame, so the corner sample
        // shows the wall alone.
        MeshRenderer* wall =
            addMesh(MeshRenderer::Mesh::Quad, {0, 0, 2}, makeMaterial("Unlit", {0, 0, 1, 1}));
        wall->meshSize = glm::vec3(20.0f);
        addMesh(MeshRenderer::Mesh::Sphere, {0, 0, 0}, makeMaterial(c.shader, c.color));
        ImageData image = frame();
        EXPECT_TRUE(nearPixel(centre(image), c.expected)) << describe(centre(image));
        EXPECT_TRUE(nearPixel(at(image, 2, 2), {0, 0, 1})) << describe(at(image, 2, 2));
    }
}

TEST_F(GlRendererTest, TheOverlayDrawsOverTheSceneInsideItsClip) {
    addCamera();
    MeshRenderer* cube =
        addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Unlit", {1, 0, 0, 1}));
    cube->meshSize = glm::vec3(3.0f);
    const glm::vec2 whole[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    // A clip applies to the quads added after it, until it is changed or lifted with nullopt. The
    // green quad spans the frame but is cut at x = 45, so pixel 43 is green and pixel 47 still
    // shows the cube.
    overlay_.setClip(glm::vec4(0, 0, kWidth / 2, kHeight));
    overlay_.addQuad(nullptr, whole, {0, 0, 1, 1}, {0, 1, 0, 1});
    overlay_.setClip(std::nullopt);
    const glm::vec2 corner[4] = {{80, 150}, {90, 150}, {90, 160}, {80, 160}};
    overlay_.addQuad(nullptr, corner, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
    ImageData image = frame();
    EXPECT_TRUE(nearPixel(at(image, kWidth / 2 - 2, kHeight / 2), {0, 1, 0}));
    EXPECT_TRUE(nearPixel(at(image, kWidth / 2 + 2, kHeight / 2), {1, 0, 0}));
    // White at half alpha gives the mean of white and what is below. That is the background here,
    // as neither the cube nor the clipped green reaches this corner.
    EXPECT_TRUE(nearPixel(at(image, 85, 155), (kBackground + glm::vec3(1.0f)) * 0.5f))
        << describe(at(image, 85, 155));
    // The frame stays opaque, as a screenshot of it should.
    EXPECT_EQ(at(image, 85, 155).a, 255);
}

// The driver builds code for each mix of shader, blend and picture kind on its first draw. A
// renderer's first frame draws every mix the scene's renderers and the interface can need, so
// later frames, dialogs included, draw none first; what it could not know is counted.
TEST_F(GlRendererTest, TheFirstFrameWarmsUpTheSceneAndTheInterfaceAndCountsWhatItMissed) {
    // The warm-up also draws every material loaded so far; those an earlier test's content left
    // in the cache (an additive effect's, say) would be warmed up with the scene.
    Material::clearCache();
    // A renderer of the test's own, because the suite's shared one may have drawn these mixes
    // already and would not count them as new.
    GlRenderer fresh;
    ASSERT_TRUE(fresh.init());
    addCamera();
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Unlit", {1, 0, 0, 1}));
    addMesh(MeshRenderer::Mesh::Sphere, {1, 0, 0}, makeMaterial("Standard", {0, 1, 0, 0.5f}));
    fresh.renderFrame(kWidth, kHeight, overlay_);
    // The mixes drawn by the warm-up count as new, but not as missed.
    EXPECT_GT(fresh.lastFrameStats().newStates, 0);
    EXPECT_EQ(fresh.lastFrameStats().unwarmedStates, 0);

    // A dialog's pictures of every kind, clipped and not.
    const glm::vec2 quad[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // The sizes cover the ways width and height can be powers of two: neither (3 x 5), the width
    // (4 x 5), the height (3 x 8) and both (16 x 16). Each size is drawn unclipped, then clipped.
    for (auto [w, h] : {std::pair{3, 5}, std::pair{4, 5}, std::pair{3, 8}, std::pair{16, 16}}) {
        overlay_.addQuad(std::make_shared<ImageData>(w, h), quad, {0, 0, 1, 1}, glm::vec4(1));
        overlay_.setClip(glm::vec4(0, 0, 30, 30));
        overlay_.addQuad(std::make_shared<ImageData>(w, h), quad, {0, 0, 1, 1}, glm::vec4(1));
        overlay_.setClip(std::nullopt);
    }
    fresh.renderFrame(kWidth, kHeight, overlay_);
    EXPECT_EQ(fresh.lastFrameStats().unwarmedStates, 0);

    // A material no renderer of the scene had when it was warmed up.
    addMesh(MeshRenderer::Mesh::Cube, {-1, 0, 0}, makeMaterial("Additive", {1, 1, 1, 1}));
    // The warm-up belongs to the renderer's first frame and is not repeated for the new material,
    // so its mix is met while drawing and counted once.
    fresh.renderFrame(kWidth, kHeight, overlay_);
    EXPECT_EQ(fresh.lastFrameStats().unwarmedStates, 1);
    fresh.renderFrame(kWidth, kHeight, overlay_);
    // The same scene again: the missed mix is known by now, so nothing counts as new.
    EXPECT_EQ(fresh.lastFrameStats().newStates, 0);
}

TEST_F(GlRendererTest, APictureIsUploadedAgainOnlyWhenMarkedChanged) {
    auto picture = std::make_shared<ImageData>(2, 2);
    // i % 2 is the column and i / 2 the row, so the four steps fill the 2 x 2 picture.
    for (int i = 0; i < 4; ++i) {
        picture->setPixel(i % 2, i / 2, {255, 0, 0, 255});
    }
    const glm::vec2 whole[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    overlay_.addQuad(picture, whole, {0, 0, 1, 1}, {1, 1, 1, 1});
    EXPECT_TRUE(nearPixel(centre(frame()), {1, 0, 0}));

    // This changes the pixels in memory alone; the copy the renderer sent earlier stays red until
    // markChanged() is called. Code that edits a picture already drawn has to make that call.
    for (int i = 0; i < 4; ++i) {
        picture->setPixel(i % 2, i / 2, {0, 0, 255, 255});
    }
    EXPECT_TRUE(nearPixel(centre(frame()), {1, 0, 0}))
        << "the picture is sent once, not every frame";
    picture->markChanged();
    EXPECT_TRUE(nearPixel(centre(frame()), {0, 0, 1}));
}

TEST_F(GlRendererTest, PictureRowsAndTextureCoordinatesKeepTheirOrientation) {
    // Two rows of different colours show a flip at once: were the rows turned over, red would
    // appear at the bottom.
    auto picture = std::make_shared<ImageData>(1, 2);
    picture->setPixel(0, 0, {255, 0, 0, 255});  // top row
    picture->setPixel(0, 1, {0, 0, 255, 255});  // bottom row
    const glm::vec2 whole[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    overlay_.addQuad(picture, whole, {0, 0, 1, 1}, {1, 1, 1, 1});
    ImageData image = frame();
    // Stretched over 160 pixels, the two rows have their centres at heights 120 and 40. The
    // samples at 150 and 10 lie beyond these, well away from the middle where the colours could
    // mix.
    EXPECT_TRUE(nearPixel(at(image, 45, 150), {1, 0, 0})) << describe(at(image, 45, 150));
    EXPECT_TRUE(nearPixel(at(image, 45, 10), {0, 0, 1})) << describe(at(image, 45, 10));
}

TEST_F(GlRendererTest, HiddenRenderersDrawNothing) {
    struct Case {
        const char* name;
        void (*hide)(MeshRenderer&);
    };
    // The ways to hide act at different levels: the component, its object, or an object above it.
    // The lambdas capture nothing, which lets them be stored as plain function pointers.
    for (const Case& c : {
             Case{"disabled", [](MeshRenderer& r) { r.setEnabled(false); }},
             Case{"inactive object", [](MeshRenderer& r) { r.gameObject().setActive(false); }},
             Case{"inactive parent",
                  [](MeshRenderer& r) {
                      // The cube's own object stays active here; it is hidden because its new
                      // parent is not.
                      GameObject* parent = GameObject::create("Parent");
                      r.transform().setParent(&parent->transform());
                      parent->setActive(false);
                  }},
         }) {
        SCOPED_TRACE(c.name);
        freshEngine();
        addCamera();
        MeshRenderer* cube =
            addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Unlit", {1, 0, 0, 1}));
        c.hide(*cube);
        ImageData image = frame();
        EXPECT_TRUE(isBackground(centre(image))) << describe(centre(image));
        // A background pixel alone could mean the cube was drawn out of sight; no draw call shows
        // it was left out.
        EXPECT_EQ(stats().drawCalls, 0);
    }
}

TEST_F(GlRendererTest, ConvexHullsDrawAndFlatPointSetsDoNot) {
    addCamera();
    MeshRenderer* hull =
        addMesh(MeshRenderer::Mesh::Convex, {0, 0, 0}, makeMaterial("Unlit", {1, 0, 0, 1}));
    // Four points that are not in one plane make a tetrahedron, hence four triangles.
    hull->convexPoints = {{-1, -1, -1}, {1, -1, -1}, {0, 1.5f, -1}, {0, 0, 1}};
    ImageData image = frame();
    EXPECT_TRUE(nearPixel(centre(image), {1, 0, 0})) << describe(centre(image));
    EXPECT_EQ(stats().triangles, 4);

    // Points in one plane enclose no volume, so there is no hull to draw. The earlier shape must
    // vanish as well: assigning new points is enough, with no call to mark the change.
    hull->convexPoints = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    image = frame();
    EXPECT_TRUE(isBackground(centre(image))) << describe(centre(image));
}

TEST_F(GlRendererTest, LinesDrawACameraFacingStripOfTheirWidthAndLoopsCloseUp) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "loop" : "open");
        freshEngine();
        Camera* camera = addCamera();
        GameObject* object = GameObject::create("Line");
        object->transform().setPosition({0, -2, 0});
        auto* line = object->addComponent<LineRenderer>();
        // The points are relative to the object at y = -2, so the local heights 0 and 4 lie at -2
        // and 2 in the world, where the samples are taken.
        line->useWorldSpace = false;
        line->loop = loop;
        // Up the left side, across the top, down the right; the loop adds the bottom.
        line->setPositions({{-3, 0, 0}, {-3, 4, 0}, {3, 4, 0}, {3, 0, 0}});
        // The top strip runs 0.3 to either side of y = 2, from 1.7 to 2.3. The sample at 2 is
        // therefore inside it and the one at 2.5 above it.
        line->startWidth = line->endWidth = 0.6f;
        line->setMaterial(makeMaterial("Unlit", {1, 1, 1, 1}));
        line->startColor = line->endColor = {0, 1, 0, 1};
        ImageData image = frame();
        auto pixelAt = [&](glm::vec3 world) {
            glm::vec3 p = glm::round(camera->worldToScreenPoint(world));
            return at(image, static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_TRUE(nearPixel(pixelAt({0, 2, 0}), {0, 1, 0})) << "the top";
        EXPECT_TRUE(isBackground(pixelAt({0, 2.5f, 0}))) << "above the top";
        EXPECT_TRUE(isBackground(pixelAt({0, 0, 0}))) << "inside";
        // The bottom edge joins the last point to the first, so it must be there exactly when
        // `loop` is set.
        EXPECT_EQ(nearPixel(pixelAt({0, -2, 0}), {0, 1, 0}), loop) << "the bottom";
    }
}

// The line beams tile their energy by the "_MainTex" scale the beam sets from its length, and
// it flows along the beam as game time passes.
TEST_F(GlRendererTest, LineBeamsFlowAlongTheirLengthOverTime) {
    Camera* camera = addCamera();
    GameObject* object = GameObject::create("Beam");
    auto* line = object->addComponent<LineRenderer>();
    line->setPositions({{-3, 0, 0}, {3, 0, 0}});
    line->startWidth = line->endWidth = 1.0f;
    line->setMaterial(makeMaterial("BeamLine", {0.2f, 0.6f, 1.0f, 1}));
    line->material()->setTextureScale("_MainTex", {6.0f, 1.0f});
    std::vector<glm::ivec2> along;
    // Stays half a unit clear of the line's ends at -3 and 3. A step of 0.25 is exact in a float,
    // so 2.5 itself is reached, giving 21 samples.
    for (float x = -2.5f; x <= 2.5f; x += 0.25f) {
        along.emplace_back(glm::round(glm::vec2(camera->worldToScreenPoint({x, 0, 0}))));
    }
    // Each call draws a new frame and reads the green channel at the same pixels, so two results
    // can be compared directly.
    auto sample = [&] {
        ImageData image = frame();
        std::vector<int> greens;
        for (glm::ivec2 p : along) {
            greens.push_back(at(image, p.x, p.y).g);
        }
        return greens;
    };
    std::vector<int> before = sample();
    EXPECT_NE(*std::min_element(before.begin(), before.end()),
              *std::max_element(before.begin(), before.end()))
        << "the energy comes in bands";
    // The camera and the line stay put; the time that passes in these frames is what moves the
    // bands.
    engine_->runFrames(10);
    EXPECT_NE(sample(), before);
}

TEST_F(GlRendererTest, ParticlesDrawAsBillboardsThatFadeAtTheEndOfTheirLives) {
    addCamera();
    GameObject* object = GameObject::create("Particles");
    auto* system = object->addComponent<ParticleSystem>();
    auto* renderer = object->addComponent<ParticleSystemRenderer>();
    renderer->setMaterial(makeMaterial("Unlit", {1, 1, 1, 1}));
    // Left at its default position, the particle sits on the object at the origin, which is the
    // centre of the frame.
    ParticleSystem::Particle particle;
    particle.startSize3D = glm::vec3(2.0f);
    particle.startColor = {255, 0, 0, 255};
    system->setParticles({particle});
    EXPECT_TRUE(nearPixel(centre(frame()), {1, 0, 0}, 20)) << "a soft disc, solid at its middle";

    particle.startLifetime = 1.0f;
    // One hundredth of its life is left. No engine frame runs between setting this and drawing, so
    // the value is drawn as written.
    particle.remainingLifetime = 0.01f;
    // Replaces the whole set: had the first particle stayed, the centre would still be red.
    system->setParticles({particle});
    glm::u8vec4 fading = centre(frame());
    EXPECT_TRUE(nearPixel(fading, kBackground, 12)) << describe(fading);
}

// The particle beam: a row of stretched particles cut to the beam's reach, and gone once it
// has dissolved.
TEST_F(GlRendererTest, ParticleBeamsGlowUpToTheirDistanceAndDissolve) {
    addCamera();
    GameObject* object = GameObject::create("Beam");
    object->transform().setPosition({-3, 0, 0});
    // Turns the object's own z axis along the world's x. A particle at local z = i is then at
    // world x = i - 3, so the row of seven runs from -3 to 3.
    object->transform().lookAt({3, 0, 0});
    auto* system = object->addComponent<ParticleSystem>();
    auto* renderer = object->addComponent<ParticleSystemRenderer>();
    renderer->setMaterial(makeMaterial("BeamParticles", {1, 0.5f, 0.1f, 1}));
    std::shared_ptr<Material> material = renderer->material();
    material->setFloat("_Scale", 2.0f);
    material->setVector("_StartPoint", {-3, 0, 0, 0});
    material->setVector("_EndPoint", {1, 0, 0, 0});
    // The length from the start at x = -3 to the end at x = 1. The row goes on to x = 3, so the
    // beam has to be cut short.
    material->setFloat("_Distance", 4.0f);
    std::vector<ParticleSystem::Particle> row(7);
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i].position = {0, 0, static_cast<float>(i)};
        row[i].startSize3D = {0.001f, 0.001f, 1.0f};
    }
    system->setParticles(row);
    auto screen = [](glm::vec3 world) {
        glm::vec3 p = glm::round(Camera::main()->worldToScreenPoint(world));
        return glm::ivec2(p);
    };
    ImageData image = frame();
    glm::ivec2 inside = screen({-1, 0, 0});
    // Particles lie at this place as well, one of them exactly at x = 2. An empty pixel here shows
    // the cut and not a gap in the row.
    glm::ivec2 beyond = screen({2, 0, 0});
    EXPECT_GT(at(image, inside.x, inside.y).r, 230) << describe(at(image, inside.x, inside.y));
    EXPECT_TRUE(isBackground(at(image, beyond.x, beyond.y)));

    material->setFloat("_Dissolve", 1.0f);
    image = frame();
    EXPECT_TRUE(isBackground(at(image, inside.x, inside.y)))
        << describe(at(image, inside.x, inside.y));
}

TEST_F(GlRendererTest, SpritesAreOrderedBySortingLayerBeforeDistance) {
    TempContent content;
    // Loaded pictures are kept between tests, so an entry from other content could stand in for
    // the file written below.
    ImageData::clearCache();
    ImageData white(100, 100, std::vector<std::uint8_t>(100 * 100 * 4, 255));
    std::string error;
    // The first write fails if the "Sprites" folder is missing; the folder is then made and the
    // write tried again. The test stops if that fails too, as there would be no picture to draw.
    ASSERT_TRUE(white.writePng(content.dir() + "/Sprites/white.png", error) ||
                (std::filesystem::create_directories(content.dir() + "/Sprites") &&
                 white.writePng(content.dir() + "/Sprites/white.png", error)))
        << error;
    addCamera();
    auto addSprite = [](glm::vec3 position, Color color, const char* layer) {
        GameObject* object = GameObject::create("Sprite");
        object->transform().setPosition(position);
        auto* sprite = object->addComponent<SpriteRenderer>();
        sprite->sprite = "Sprites/white";
        sprite->color = color;
        sprite->sortingLayerName = layer;
        return sprite;
    };
    // One picture pixel is a hundredth of a world unit: this one is 1 x 1.
    addSprite({0, 0, 5}, {0, 0, 1, 1}, "Foreground");
    // Nearer than the blue sprite but in the "Default" layer: blue still has to win, so the layer
    // is compared before the distance.
    SpriteRenderer* nearer = addSprite({0, 0, 0}, {1, 0, 0, 1}, "Default");
    ImageData image = frame();
    EXPECT_TRUE(nearPixel(centre(image), {0, 0, 1})) << describe(centre(image));
    // A sprite one unit high reaches 0.5 above its centre, so 0.7 is just outside. A wrong scale
    // from pixels to units would cover it.
    glm::ivec2 edge = glm::ivec2(glm::round(Camera::main()->worldToScreenPoint({0.0f, 0.7f, 0})));
    EXPECT_TRUE(isBackground(at(image, edge.x, edge.y)));

    nearer->sortingLayerName = "Foreground";
    image = frame();
    EXPECT_TRUE(nearPixel(centre(image), {1, 0, 0})) << "same layer: the nearer draws last";
    // The picture's file belongs to this test's content folder, so its cached copy is not left for
    // later tests.
    ImageData::clearCache();
}

TEST_F(GlRendererTest, ALightReplacesTheDefaultKeyLight) {
    addCamera();
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Standard", {1, 1, 1, 1}));
    GameObject* lightObject = GameObject::create("Light");
    auto* light = lightObject->addComponent<Light>();
    light->color = {1, 1, 1, 1};
    // Shining from the camera onto the front face, then from behind it.
    lightObject->transform().lookAt({0, 0, 1});
    // The cube and the light are both white, so the green channel alone can stand for brightness.
    const int lit = centre(frame()).g;
    lightObject->transform().lookAt({0, 0, -1});
    const int unlit = centre(frame()).g;
    EXPECT_GT(lit, unlit + 60);
    EXPECT_GT(unlit, 40) << "the side away from the light keeps an ambient";
}

TEST_F(GlRendererTest, UnknownShadersDrawAsStandardAndAreReportedOnce) {
    int reports = 0;
    // Counts error lines that name the unknown shader and no others, so an unrelated error does
    // not upset the total.
    std::size_t listener = Log::addListener([&reports](Log::Level level, std::string_view text) {
        if (level == Log::Level::Error && text.find("Glossy") != std::string_view::npos) {
            ++reports;
        }
    });
    addCamera();
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Glossy", {1, 0, 0, 1}));
    glm::u8vec4 first = centre(frame());
    // A second frame with the same material is what would give a second report if the first were
    // not remembered.
    frame();
    // The listener holds a reference to `reports`, so it must be gone before that variable is.
    Log::removeListener(listener);
    EXPECT_EQ(reports, 1);

    freshEngine();
    addCamera();
    addMesh(MeshRenderer::Mesh::Cube, {0, 0, 0}, makeMaterial("Standard", {1, 0, 0, 1}));
    // Compared exactly, with no tolerance: the same scene with "Standard" named openly must give
    // the very same pixel.
    EXPECT_EQ(centre(frame()), first);
}

}  // namespace
}  // namespace glintmoor
