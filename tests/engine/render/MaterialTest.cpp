/*
 * Writes material files into a temporary content folder, loads them through Material::load and
 * checks the values, the sharing and the error messages. Loading a name again gives the same
 * object, so a renderer that wants to change its material gets a copy of its own through
 * material(). The fixture gathers error log lines, which the test of broken files compares with
 * the text it expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

// The listener writes into errors through this, so the destructor removes it before any member is
// destroyed. Content is declared before the engine and therefore outlives it.
class RenderMaterialTest : public ::testing::Test {
protected:
    RenderMaterialTest() {
        logId_ = Log::addListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                errors.emplace_back(line);
            }
        });
        // The colour reads as red, green, blue and alpha in hexadecimal pairs: FF is 255, 80 is
        // 128, 00 is 0 and 40 is 64, each divided by 255 on loading.
        content.write("Bg/bg1/floor.json", R"({
            "shader": "Unlit", "color": "#FF800040", "texture": "Textures/floor",
            "floats": {"_Scale": 2.5},
            "vectors": {"_StartPoint": [1, 2, 3, 0]},
            "textureScales": {"_MainTex": [4, 1]}})");
    }
    ~RenderMaterialTest() override { Log::removeListener(logId_); }

    TempContent content;
    Engine engine;
    std::vector<std::string> errors;

private:
    std::size_t logId_ = 0;
};

TEST_F(RenderMaterialTest, LoadsEveryValueFromContentAndSharesOneInstance) {
    auto floor = Material::load("Bg/bg1/floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->name(), "Bg/bg1/floor");
    EXPECT_EQ(floor->shader, "Unlit");
    EXPECT_EQ(floor->texture, "Textures/floor");
    EXPECT_FLOAT_EQ(floor->color.r, 1.0f);
    EXPECT_NEAR(floor->color.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(floor->color.b, 0.0f);
    EXPECT_NEAR(floor->color.a, 64.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(floor->getFloat("_Scale"), 2.5f);
    EXPECT_EQ(floor->getVector("_StartPoint"), glm::vec4(1, 2, 3, 0));
    EXPECT_EQ(floor->getTextureScale("_MainTex"), glm::vec2(4, 1));
    // What a shader reads from parameters the file never set.
    EXPECT_FLOAT_EQ(floor->getFloat("_Dissolve"), 0.0f);
    EXPECT_EQ(floor->getVector("_EndPoint"), glm::vec4(0.0f));
    EXPECT_EQ(floor->getTextureScale("_Noise"), glm::vec2(1.0f));

    // Compares pointers: a second load must return the same object, not an equal one.
    EXPECT_EQ(Material::load("Bg/bg1/floor"), floor);
}

TEST_F(RenderMaterialTest, ARenderersOwnCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
    auto shared = Material::load("Bg/bg1/floor");
    ASSERT_NE(shared, nullptr);
    GameObject* object = GameObject::create("Beam");
    auto* beam = object->addComponent<MeshRenderer>();
    auto* other = GameObject::create("Wall")->addComponent<MeshRenderer>();
    beam->setMaterial(shared);
    other->setMaterial(shared);

    // Asking for material() swaps the shared material for a copy with the same values. The changes
    // that follow must reach this renderer alone.
    auto own = beam->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Bg/bg1/floor (Instance)");
    EXPECT_FLOAT_EQ(own->getFloat("_Scale"), 2.5f);
    own->setFloat("_Scale", 9.0f);
    own->setVector("_EndPoint", {5, 0, 0, 0});
    own->setTextureScale("_MainTex", {7, 1});

    EXPECT_EQ(beam->material(), own) << "the copy is made once";
    // From now on sharedMaterial() gives the copy too, while the other renderer still holds the
    // original.
    EXPECT_EQ(beam->sharedMaterial(), own);
    EXPECT_EQ(other->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->getFloat("_Scale"), 2.5f);
    EXPECT_FALSE(shared->hasVector("_EndPoint"));
    EXPECT_EQ(shared->getTextureScale("_MainTex"), glm::vec2(4, 1));
    EXPECT_EQ(Material::load("Bg/bg1/floor"), shared);

    // Putting the shared material back and asking again makes a fresh copy of it.
    beam->setMaterial(shared);
    auto again = beam->material();
    EXPECT_NE(again, own);
    EXPECT_FLOAT_EQ(again->getFloat("_Scale"), 2.5f);

    // A renderer that was never given a material still gets one on request, and it is stored in
    // its list.
    auto* bare = object->addComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->materials.size(), 1u);
}

TEST_F(RenderMaterialTest, BrokenOrMissingMaterialsAreLoggedAndNull) {
    struct Case {
        const char* file;
        const char* text;
        // Text that the last error must contain, so that the message points to the faulty key or
        // file.
        const char* mentions;
    };
    const Case cases[] = {
        {"Bad/notObject", "[1, 2]", "JSON object"},
        {"Bad/color", R"({"color": "red"})", "\"color\""},
        {"Bad/colorSize", R"({"color": [1, 0]})", "\"color\""},
        {"Bad/floats", R"({"floats": [1]})", "\"floats\""},
        {"Bad/floatValue", R"({"floats": {"_Scale": "big"}})", "floats/_Scale"},
        {"Bad/vector", R"({"vectors": {"_StartPoint": [1, 2, 3]}})", "vectors/_StartPoint"},
        {"Bad/scale", R"({"textureScales": {"_MainTex": [1, "x"]}})", "textureScales/_MainTex"},
        {"Bad/texture", R"({"texture": 3})", "\"texture\""},
        {"Bad/syntax", R"({"shader": )", "Bad/syntax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        content.write(std::string(c.file) + ".json", c.text);
        // Without this, an error left by the previous case could satisfy the check that something
        // was logged.
        errors.clear();
        EXPECT_EQ(Material::load(c.file), nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find(c.mentions), std::string::npos) << errors.back();
    }
    // A file that does not exist behaves like a broken one: null, with an error naming the
    // material asked for.
    errors.clear();
    EXPECT_EQ(Material::load("Bg/none"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Bg/none"), std::string::npos);
}

}  // namespace
}  // namespace glintmoor
