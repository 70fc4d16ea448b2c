/*
 * Checks how materials are read from JSON content, shared between users, copied for one renderer
 * and tied to their picture. The fixture writes a floor material into temporary content before a
 * test body runs and collects logged errors, so a test can load by path and then look at both the
 * result and the log. Loading one path twice gives back one object, while asking a renderer for
 * its own material puts a copy into that renderer. The tests follow these two routes and compare
 * values across them, by name and by number.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageData.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/TempContent.h"

namespace glintmoor {
namespace {

class RenderMaterialTest : public ::testing::Test {
protected:
    RenderMaterialTest() {
        logId_ = Log::addListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                // The line arrives as a view, so emplace_back stores a string of its own that
                // stays valid after the callback returns.
                errors.emplace_back(line);
            }
        });
        content.write("Bg/bg1/floor.json", R"({
            "shader": "Unlit", "color": "#FF800040", "texture": "Textures/floor",
            "floats": {"_Scale": 2.5},
            "vectors": {"_StartPoint": [1, 2, 3, 0]},
            "textureScales": {"_MainTex": [4, 1]}})");
    }
    // The listener holds this and appends to errors, so it has to go before the members do. The
    // engine is destroyed after errors, and an error logged at that moment would otherwise reach a
    // dead vector.
    ~RenderMaterialTest() override { Log::removeListener(logId_); }

    // Members are built in this order and destroyed in reverse, so the content is there before the
    // engine starts and outlives it.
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
    // The color is read as pairs of hex digits in the order red, green, blue, alpha: FF is 255 and
    // gives 1, 80 is 128, 00 is 0 and 40 is 64, each divided by 255.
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
    // An unset scale is one where other unset values are zero, because multiplying texture
    // coordinates by zero would collapse them to a single point.
    EXPECT_EQ(floor->getTextureScale("_Noise"), glm::vec2(1.0f));

    // This compares pointers, not values: a second load must return the very same object, which is
    // what makes a change to a loaded material visible to its other users.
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

    // Asking for material() replaces the shared material in this renderer with a copy. The copy
    // starts with the loaded values, so _Scale is still 2.5 until the next lines change it.
    auto own = beam->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Bg/bg1/floor (Instance)");
    EXPECT_FLOAT_EQ(own->getFloat("_Scale"), 2.5f);
    own->setFloat("_Scale", 9.0f);
    own->setVector("_EndPoint", {5, 0, 0, 0});
    own->setTextureScale("_MainTex", {7, 1});

    EXPECT_EQ(beam->material(), own) << "the copy is made once";
    // Once the copy exists, sharedMaterial() returns it too, so the original can no longer be
    // reached through this renderer.
    EXPECT_EQ(beam->sharedMaterial(), own);
    EXPECT_EQ(other->sharedMaterial(), shared);
    EXPECT_FLOAT_EQ(shared->getFloat("_Scale"), 2.5f);
    EXPECT_FALSE(shared->hasVector("_EndPoint"));
    EXPECT_EQ(shared->getTextureScale("_MainTex"), glm::vec2(4, 1));
    // The copy must not take the original's place in the cache: loading the path still yields the
    // untouched material.
    EXPECT_EQ(Material::load("Bg/bg1/floor"), shared);

    // Putting the shared material back and asking again makes a fresh copy of it.
    beam->setMaterial(shared);
    auto again = beam->material();
    EXPECT_NE(again, own);
    EXPECT_FLOAT_EQ(again->getFloat("_Scale"), 2.5f);

    // A renderer that was never given a material still answers material() with one, and stores it
    // as the single entry of its list.
    auto* bare = object->addComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->materials.size(), 1u);
}

// The renderer reads by number what content and the game write by name: both must agree on every
// material, loaded, set and copied, set parameters and unset ones alike.
TEST_F(RenderMaterialTest, ValuesReadByNumberAreTheOnesReadByName) {
    auto shared = Material::load("Bg/bg1/floor");
    ASSERT_NE(shared, nullptr);
    auto own = shared->instance();
    own->setFloat("_Scale", 9.0f);
    own->setFloat("_Dissolve", 0.5f);
    own->setVector("_EndPoint", {5, 0, 0, 0});
    own->setTextureScale("_Noise", {3, 2});
    // The three floats cover different states: _Scale is set on both materials with different
    // values, _Dissolve on the copy alone, and _Speed on neither.
    for (const auto& material : {shared, own}) {
        SCOPED_TRACE(material->name());
        for (const char* name : {"_Scale", "_Dissolve", "_Speed"}) {
            EXPECT_EQ(material->getFloat(Material::propertyId(name)), material->getFloat(name));
            EXPECT_EQ(material->hasFloat(Material::propertyId(name)), material->hasFloat(name));
        }
        for (const char* name : {"_StartPoint", "_EndPoint"}) {
            EXPECT_EQ(material->getVector(Material::propertyId(name)), material->getVector(name));
        }
        for (const char* name : {"_MainTex", "_Noise"}) {
            EXPECT_EQ(material->getTextureScale(Material::propertyId(name)),
                      material->getTextureScale(name));
        }
    }
    EXPECT_FLOAT_EQ(own->getFloat(Material::propertyId("_Scale")), 9.0f);
    EXPECT_FLOAT_EQ(shared->getFloat(Material::propertyId("_Scale")), 2.5f);
    // The number depends on the characters of the name, not on where they are stored, so a literal
    // and a std::string with the same text must agree.
    EXPECT_EQ(Material::propertyId("_Scale"), Material::propertyId(std::string("_Scale")));
    EXPECT_NE(Material::propertyId("_Scale"), Material::propertyId("_Dissolve"));
}

TEST_F(RenderMaterialTest, TheTexturesPictureFollowsItsPathAndForgottenPictures) {
    std::string error;
    content.write("Textures/readme.txt", "pictures of this test");
    // The pictures differ in width, 2 and 3, so the width alone tells which file was read.
    for (int width : {2, 3}) {
        ASSERT_TRUE(ImageData(width, 1).writePng(
            content.dir() + "/Textures/w" + std::to_string(width) + ".png", error))
            << error;
    }
    Material material("m");
    EXPECT_EQ(material.texturePicture(), nullptr) << "no texture, no picture";
    material.texture = "Textures/w2";
    auto first = material.texturePicture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 2);
    EXPECT_EQ(material.texturePicture(), first);
    material.texture = "Textures/w3";
    ASSERT_NE(material.texturePicture(), nullptr);
    EXPECT_EQ(material.texturePicture()->width(), 3);

    // Pictures forgotten (content rewritten) are read again.
    material.texture = "Textures/w2";
    // The path is back to the one that gave the first picture, so a different picture here shows
    // that the material does not hold on to one the cache has dropped.
    ImageData::clearCache();
    auto again = material.texturePicture();
    EXPECT_NE(again, first);
    EXPECT_EQ(again, ImageData::load("Textures/w2"));
}

TEST_F(RenderMaterialTest, BrokenOrMissingMaterialsAreLoggedAndNull) {
    struct Case {
        const char* file;
        const char* text;
        // Text the last logged error must contain. A bad entry inside a group is reported as
        // group/parameter, a bad group by its quoted key, and JSON that cannot be parsed by the
        // path of its file.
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
        // Cleared for each case, so that an error from the previous file cannot satisfy the checks
        // below.
        errors.clear();
        EXPECT_EQ(Material::load(c.file), nullptr);
        // Stops the test before back() is called on an empty vector, which would be undefined
        // behavior.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find(c.mentions), std::string::npos) << errors.back();
    }
    errors.clear();
    EXPECT_EQ(Material::load("Bg/none"), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Bg/none"), std::string::npos);
}

}  // namespace
}  // namespace glintmoor
