/*
 * Checks that components built from JSON templates carry the values the JSON gave them, and that a
 * template with a bad reference yields nothing. Each test writes its templates into a temporary
 * content folder, instantiates them by name through Resources and reads the results back.
 * Component types have to be in the shared ComponentRegistry before a template is instantiated;
 * the fixture's constructor sees to the render types. A refused template shows itself twice, as a
 * null result and as an error line in the Log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/setup/EngineTypes.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

class RenderContentTest : public ::testing::Test {
protected:
    RenderContentTest() {
        RenderTypes::registerAll(ComponentRegistry::instance());
        content.write("Mat/beam.json", R"({"shader": "Beam", "floats": {"_Scale": 1}})");
        content.write("Mat/arm.json", R"({"color": [0.2, 0.4, 0.6]})");
    }

    // Declared before engine on purpose: the temporary folder is in force before the engine is
    // built, and the engine is gone before the folder is deleted and the old GLINTMOOR_CONTENT_DIR
    // returns.
    TempContent content;
    Engine engine;
};

TEST_F(RenderContentTest, RenderersAndEmittersTakeTheirFieldsFromATemplate) {
    content.write("Beam.json", R"({"name": "Beam", "components": [
        {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 5]], "startWidth": 0.5,
         "endWidth": 0.1, "useWorldSpace": false, "materials": ["Mat/beam"], "sortingOrder": 3},
        {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "duration": 2,
         "rateOverTime": 30, "startSize3D": [0.1, 0.2, 0.3], "startColor": "#FF0000",
         "simulationSpace": "World", "maxParticles": 50},
        {"type": "ParticleSystemRenderer", "materials": ["Mat/beam"]},
        {"type": "SpriteRenderer", "sprite": "Bg/bg1/sky", "color": [1, 1, 1, 0.5],
         "sortingLayerName": "Back", "flipX": true}],
      "children": [{"name": "Arm", "components": [
        {"type": "MeshRenderer", "mesh": "Capsule", "meshSize": [1, 2, 1],
         "meshCenter": [0, 1, 0], "materials": ["Mat/arm", "Mat/beam", null]}]}]})");
    GameObject* beam = Resources::instantiate("Beam");
    ASSERT_NE(beam, nullptr);

    auto* line = beam->getComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->getPosition(1), glm::vec3(0, 0, 5));
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->sortingOrder, 3);
    ASSERT_NE(line->sharedMaterial(), nullptr);
    EXPECT_EQ(line->sharedMaterial()->shader, "Beam");

    // Points in the object's own frame follow the object.
    beam->transform().setPosition({1, 2, 3});
    // With useWorldSpace false the object's position is added: (0, 0, 5) + (1, 2, 3) = (1, 2, 8).
    // Once the flag is true the stored point comes back unchanged.
    EXPECT_EQ(line->worldPosition(1), glm::vec3(1, 2, 8));
    line->useWorldSpace = true;
    EXPECT_EQ(line->worldPosition(1), glm::vec3(0, 0, 5));
    // Growing the count from 2 to 3 has to keep the first two points, so the whole list is
    // compared and not just the new one.
    line->setPositionCount(3);
    line->setPosition(2, {4, 4, 4});
    EXPECT_EQ(line->positions, (std::vector<glm::vec3>{{0, 0, 0}, {0, 0, 5}, {4, 4, 4}}));

    auto* ps = beam->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->looping);
    EXPECT_FLOAT_EQ(ps->duration, 2.0f);
    EXPECT_FLOAT_EQ(ps->rateOverTime, 30.0f);
    EXPECT_EQ(ps->startSize3D, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(ps->startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->simulationSpace, ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(ps->maxParticles, 50);
    auto* psr = beam->getComponent<ParticleSystemRenderer>();
    ASSERT_NE(psr, nullptr);
    // Compares pointers, not contents: two components naming the same path must hold the same
    // Material.
    EXPECT_EQ(psr->sharedMaterial(), line->sharedMaterial()) << "one shared material";

    auto* sprite = beam->getComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite, "Bg/bg1/sky");
    EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
    EXPECT_EQ(sprite->sortingLayerName, "Back");
    EXPECT_TRUE(sprite->flipX);

    auto* arm = beam->transform().find("Arm")->gameObject().getComponent<MeshRenderer>();
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->mesh, MeshRenderer::Mesh::Capsule);
    ASSERT_EQ(arm->materials.size(), 3u);
    EXPECT_FLOAT_EQ(arm->materials[0]->color.b, 0.6f);
    // A null in the JSON list keeps its slot, so indices still match the list as written.
    EXPECT_EQ(arm->materials[2], nullptr);
    // The capsule of height 2 stretched to 4 and lifted by 1 spans y from -1 to 3.
    float low = 1e9f;
    float high = -1e9f;
    // Arm is a child of the beam, which by now stands at y = 2, yet the range expected below is -1
    // to 3 and not 1 to 5: outlinePoints answers in the object's own frame.
    for (const glm::vec3& p : arm->outlinePoints()) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_NEAR(low, -1.0f, 1e-5f);
    EXPECT_NEAR(high, 3.0f, 1e-5f);
}

TEST_F(RenderContentTest, ATemplateNamingAMissingMaterialOrMeshIsRefused) {
    std::vector<std::string> errors;
    // The listener holds errors by reference, so it must be removed before that vector goes out of
    // scope. Each line arrives as a string_view and is copied, because a view does not keep its
    // text alive.
    std::size_t id = Log::addListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    content.write("NoMaterial.json", R"({"components": [
        {"type": "MeshRenderer", "materials": ["Mat/none"]}]})");
    content.write("BadMesh.json", R"({"components": [{"type": "MeshRenderer", "mesh": "Cone"}]})");
    EXPECT_EQ(Resources::instantiate("NoMaterial"), nullptr);
    EXPECT_EQ(Resources::instantiate("BadMesh"), nullptr);
    Log::removeListener(id);
    std::string all;
    for (const auto& e : errors) {
        all += e + "\n";
    }
    EXPECT_NE(all.find("Mat/none"), std::string::npos) << all;
    EXPECT_NE(all.find("Cone"), std::string::npos) << all;
    // A refused template must not leave a half-built object behind. No frame runs before this
    // count, so a leftover could not have been cleared away by one.
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(RenderContentTest, LightsAndCameraBackgroundsComeFromContent) {
    // Adds to the registrations made by the fixture, and has to come before the template is
    // instantiated.
    EngineTypes::registerAll(ComponentRegistry::instance());
    content.write("View.json", R"({"name": "View", "components": [
        {"type": "Camera", "backgroundColor": "#336699"},
        {"type": "Light", "color": [1, 0.5, 0.25], "intensity": 0.8}]})");
    GameObject* view = Resources::instantiate("View");
    ASSERT_NE(view, nullptr);
    auto* camera = view->getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // Each hex pair is divided by 255: 0x33 is 51, which gives 0.2, and the others give 0.4 and
    // 0.6. Alpha is absent from the string and comes out as 1.
    EXPECT_EQ(camera->backgroundColor, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
    auto* light = view->getComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(light->intensity, 0.8f);
    EXPECT_EQ(Light::main(), light);
}

}  // namespace
}  // namespace glintmoor
