/*
 * Checks how a Text component becomes a picture: its size, when it is drawn again, where lines
 * break and which font supplies a character. Most tests change the fixture's one label, paint the
 * canvas into a SpriteBatch and inspect the image and vertices of the first run; the fallback test
 * calls TextRasterizer directly. Screen size and Settings are shared by the whole process, so
 * whatever a test changes there has to be put back. Tests that need a font file are skipped when
 * it is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/render/ImageData.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UiPainter.h"

namespace glintmoor {
namespace {

// Counts pixels more than half opaque over the full height, in columns x0 up to but not including
// x1. The caller keeps both within the image's width.
int inkedPixels(const ImageData& image, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            n += image.pixel(x, y).a > 128 ? 1 : 0;
        }
    }
    return n;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip comes before the label is built, so text stays null; gtest does not run the
        // test body after a skip in SetUp, and nothing dereferences it.
        if (!std::filesystem::exists(TextRasterizer::fontFile("text"))) {
            GTEST_SKIP() << "no text font at " << TextRasterizer::fontFile("text");
        }
        Screen::setSize(1080, 1920);
        GameObject* c = GameObject::create("Canvas");
        c->addComponent<Canvas>();
        GameObject* o = GameObject::create("Label", &c->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->sizeDelta = {600, 200};
        text = o->addComponent<Text>();
        text->text = "Hello 你好";
        text->alignment = Text::Alignment::MiddleLeft;
    }
    ~TextTest() override { Screen::resetSize(); }

    // Returns the fixture's own batch, not a copy, so a later paint changes what an earlier
    // reference shows.
    const SpriteBatch& paint() {
        UiPainter::paint(batch);
        return batch;
    }

    Engine engine;
    Text* text = nullptr;
    SpriteBatch batch;
};

TEST_F(TextTest, LatinAndChineseRenderAtTheRectsPixelSize) {
    const SpriteBatch& b = paint();
    ASSERT_EQ(b.runs().size(), 1u);
    const auto& picture = b.runs()[0].image;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), 600);
    EXPECT_EQ(picture->height(), 200);
    // Ink in the Latin half and in the Chinese half, none at the far right.
    EXPECT_GT(inkedPixels(*picture, 0, 100), 100);
    EXPECT_GT(inkedPixels(*picture, 130, 260), 100);
    EXPECT_EQ(inkedPixels(*picture, 400, 600), 0);
    // The corner pixel holds the label's colour even where no glyph is expected, so only alpha
    // tells ink from background.
    glm::u8vec4 ink = picture->pixel(0, 0);
    EXPECT_EQ(ink.r, 51) << "the colour is baked in; alpha comes from the vertices";
    EXPECT_FLOAT_EQ(b.vertices()[0].color.a, 1.0f);
}

TEST_F(TextTest, DrawsAgainOnlyWhenWhatItShowsChanges) {
    paint();
    paint();
    EXPECT_EQ(text->redrawCount(), 1);
    auto before = batch.runs()[0].image->generation();
    text->color.a = 0.5f;  // fades through the vertices
    paint();
    EXPECT_EQ(text->redrawCount(), 1);
    EXPECT_FLOAT_EQ(batch.vertices()[0].color.a, 0.5f);
    text->text = "Hello";
    paint();
    EXPECT_EQ(text->redrawCount(), 2);
    EXPECT_GT(batch.runs()[0].image->generation(), before);
    // Half the screen width turns the 600 unit rect into 300 pixels. The text is the same, but the
    // picture no longer fits, so it must be drawn again.
    Screen::setSize(540, 960);
    paint();
    EXPECT_EQ(text->redrawCount(), 3);
    EXPECT_EQ(batch.runs()[0].image->width(), 300);
}

TEST_F(TextTest, WrapsAtTheWidthAndChineseBreaksAnywhere) {
    auto* rt = text->gameObject().getComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    text->alignment = Text::Alignment::UpperLeft;
    text->text = "你好你好你好你好";
    // Chinese characters are about as wide as the font size: four take 4 * 48 = 192 of the 200
    // units, and a fifth would need 240, so it moves to the next line.
    text->fontSize = 48;
    paint();
    const auto& picture = *batch.runs()[0].image;
    EXPECT_EQ(picture.width(), 200);
    EXPECT_GT(picture.height(), 100) << "four lines of four characters overflow downwards";
    // The index counts characters, not bytes. Each of these takes three bytes in UTF-8, so byte 4
    // would fall inside the second one.
    glm::vec3 secondLine = text->caretPosition(4);
    glm::vec3 first = text->caretPosition(0);
    EXPECT_LT(secondLine.z, first.y + 1.0f) << "the fifth character starts a lower line";
    EXPECT_NEAR(secondLine.x, first.x, 1.0f);
}

TEST_F(TextTest, EmojiDrawInColourFromTheEmojiFont) {
    if (!std::filesystem::exists(TextRasterizer::fontFile("emoji"))) {
        GTEST_SKIP() << "no emoji font";
    }
    text->text = "ab\xF0\x9F\x98\x80";  // "ab" and a grinning face
    paint();
    const ImageData& picture = *batch.runs()[0].image;
    int coloured = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            glm::u8vec4 p = picture.pixel(x, y);
            // Ordinary text ink has a red value of 51, so asking for red above 150 leaves out the
            // letters "ab" and counts only the face.
            coloured += p.a > 128 && p.r > 150 && p.b < 100 ? 1 : 0;  // the face's yellow
        }
    }
    EXPECT_GT(coloured, 50);
}

// The shipped text font holds only the shipped texts' characters; anything else (a name typed in
// the real-name form) is drawn from the whole font, and looks as if the whole font drew it all.
TEST_F(TextTest, ACharacterTheTextFontLacksIsDrawnFromTheWholeFont) {
    const std::string rare = "Zh\xE9\xBE\x98";  // "Zh" and U+9F98, in no shipped text
    TextRasterizer::Style style;
    style.box = {400, 100};
    ImageData drawn;
    ImageData whole;
    TextRasterizer::Layout layout;
    ASSERT_TRUE(TextRasterizer::rasterize(rare, style, drawn, layout));
    const std::string shipped = Settings::instance().getString("fonts.text");
    // Points the text font at the fallback, so that the whole picture comes from that one font.
    // The fallback's name has to be read here, before it is overwritten below.
    Settings::instance().set("fonts.text", Settings::instance().getString("fonts.fallback"));
    // Results are kept in bools and asserted only after the reload: a failing ASSERT returns at
    // once and would leave the changed fonts in place for later tests.
    bool drewWhole = TextRasterizer::rasterize(rare, style, whole, layout);
    Settings::instance().set("fonts.fallback", "");
    ImageData withoutFallback;
    Settings::instance().set("fonts.text", shipped);
    bool drewWithout = TextRasterizer::rasterize(rare, style, withoutFallback, layout);
    Settings::instance().reload();
    ASSERT_TRUE(drewWhole);
    ASSERT_TRUE(drewWithout);
    EXPECT_EQ(drawn.pixels(), whole.pixels());
    EXPECT_NE(drawn.pixels(), withoutFallback.pixels())
        << "the shipped text font has no U+9F98, so without the fallback it draws differently";
}

// Uses plain TEST because the fixture would skip it where the text font is not installed, and this
// case does not need one.
TEST(TextFontTest, AMissingFontDrawsNothing) {
    Engine engine;
    Screen::setSize(1080, 1920);
    GameObject* c = GameObject::create("Canvas");
    c->addComponent<Canvas>();
    Text* t = GameObject::create("Label", &c->transform())->addComponent<Text>();
    t->text = "Hello";
    t->font = "nonexistent";
    SpriteBatch batch;
    UiPainter::paint(batch);
    EXPECT_TRUE(batch.empty());
    Screen::resetSize();
}

}  // namespace
}  // namespace glintmoor
