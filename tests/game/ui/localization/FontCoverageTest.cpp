/*
 * Collects the characters used in the language tables and in the content's JSON texts, then asks
 * SDL_ttf whether the shipped fonts have a glyph for each. Texts are decoded from UTF-8 into a set
 * of code points, and missing ones are encoded back so that the failure message shows them
 * readably. The fonts must also lie inside the content directory.
 */
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/ui/TextRasterizer.h"

namespace glintmoor {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Expects valid UTF-8. The lead byte gives the length and the mask strips its length bits: for E4
// B8 AD, n is 3 and the mask 0x0F leaves 4, then two steps of six bits give 0x4E2D. The check
// against the size keeps a cut-off sequence from reading past the end.
void addCodePoints(const std::string& s, std::set<char32_t>& out) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        char32_t code = n == 1 ? b : b & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Control characters such as line ends need no glyph.
        if (code >= 0x20) {
            out.insert(code);
        }
        i += n;
    }
}

// Searches the tree at any depth and takes the strings stored under "text". Other values are
// descended into, and plain numbers or strings under other keys add nothing.
void addTexts(const nlohmann::json& node, std::set<char32_t>& out) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "text" && value.is_string()) {
                addCodePoints(value.get<std::string>(), out);
            } else {
                addTexts(value, out);
            }
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            addTexts(value, out);
        }
    }
}

// What the game ships to be read: the language tables and every text written in content's JSON.
std::set<char32_t> shippedCharacters() {
    std::set<char32_t> chars;
    const fs::path content = Paths::contentDir();
    // The tables are added whole, so the characters of their keys and separators must be in the
    // fonts as well.
    for (const auto& e : fs::directory_iterator(content / "Localization" / "Text")) {
        addCodePoints(fileText(e.path()), chars);
    }
    for (const auto& e : fs::recursive_directory_iterator(content)) {
        if (e.path().extension() == ".json") {
            addTexts(nlohmann::json::parse(fileText(e.path())), chars);
        }
    }
    return chars;
}

// The reverse of addCodePoints: 0x4E2D falls in the three-byte range and becomes E4 B8 AD.
std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

class FontCoverageTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running without SDL_ttf.
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override { TTF_Quit(); }
};

// The fonts come with the game (a phone has no Debian font packages), and those cut down to the
// shipped texts still hold every character of them: a text changed without running
// tools/make_fonts.sh fails here.
TEST_F(FontCoverageTest, TheShippedFontsHoldEveryCharacterOfTheShippedTexts) {
    const std::set<char32_t> chars = shippedCharacters();
    // Guards against passing on an almost empty set when the tables were not really read.
    ASSERT_GT(chars.size(), 200u) << "the tables hold Chinese";
    const fs::path content = fs::weakly_canonical(Paths::contentDir());
    for (const char* name : {"text", "title", "fallback"}) {
        SCOPED_TRACE(name);
        const std::string file = TextRasterizer::fontFile(name);
        // Both paths are made canonical so that links and ".." do not upset the prefix comparison.
        // The added slash keeps a sibling directory whose name merely begins the same from
        // matching.
        const std::string inside = fs::weakly_canonical(file).string();
        EXPECT_TRUE(inside.starts_with(content.string() + "/")) << file << " is not in content";
        TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        std::string missing;
        for (char32_t c : chars) {
            if (!TTF_GlyphIsProvided32(font, c)) {
                // Gathered into one string so that a single failure lists all the missing
                // characters of this font.
                missing += utf8Of(c);
            }
        }
        EXPECT_EQ(missing, "") << file << " lacks these; run tools/make_fonts.sh";
        TTF_CloseFont(font);
    }
    // The emoji font is checked for existence alone, not for coverage.
    EXPECT_TRUE(fs::exists(TextRasterizer::fontFile("emoji")));
}

}  // namespace
}  // namespace glintmoor
