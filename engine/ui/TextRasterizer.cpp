/*
 * Turns a UTF-8 string into a picture and a table of caret positions. The text is decoded into
 * code points, each gets a font, and runs of one kind become units with measured widths. The units
 * are then wrapped into lines, and the lines are aligned and blended into the output pixels. Fonts
 * come from a process-wide cache that owns them, so the pointers passed between the steps are
 * borrowed and must not be closed. The order matters: fonts are chosen before splitting, because a
 * unit holds a single font, and units are measured before wrapping, which relies on their prefix
 * widths.
 */
#include "engine/ui/TextRasterizer.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace glintmoor {
namespace {

// Noto Color Emoji is a bitmap font with one size.
constexpr int kEmojiFontSize = 109;

// Owns the opened fonts, keyed by file, size and outline width. Outline is part of the key because
// it is set on the font object itself, so the plain and outlined forms of one font need separate
// objects.
struct FontCache {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts;
    // Files already complained about, so a font requested on each redraw logs its error once.
    std::set<std::string> reported;
    // Means that starting SDL_ttf was attempted, not that it worked; initFailed tells the two
    // apart.
    bool initialised = false;
    bool initFailed = false;

    // The fonts live until the program ends; closing them then keeps their memory from being
    // reported as lost by leak checkers.
    ~FontCache() {
        for (auto& [key, font] : fonts) {
            // Failed opens are cached as null entries, hence the check.
            if (font != nullptr) {
                TTF_CloseFont(font);
            }
        }
        // Comes after the loop because fonts have to be closed while SDL_ttf is still running.
        if (initialised && !initFailed) {
            TTF_Quit();
        }
    }
};

FontCache& cache() {
    static FontCache c;
    return c;
}

// Returns a cached font or opens it, starting SDL_ttf on first use. Null means the library did not
// start, the name is empty or the file would not open. Callers must handle null and must not close
// the result.
TTF_Font* openFont(const std::string& file, int size, int outline) {
    FontCache& c = cache();
    if (!c.initialised) {
        // Set before the attempt, so a failed start is not tried again on later calls.
        c.initialised = true;
        if (TTF_Init() != 0) {
            c.initFailed = true;
            Log::error(std::string("text: SDL_ttf would not start: ") + TTF_GetError());
        }
    }
    if (c.initFailed) {
        return nullptr;
    }
    if (file.empty()) {
        if (c.reported.insert("").second) {
            Log::error("text: a font has no file in the settings");
        }
        return nullptr;
    }
    auto key = std::make_tuple(file, size, outline);
    if (auto it = c.fonts.find(key); it != c.fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (font == nullptr) {
        if (c.reported.insert(file).second) {
            Log::error("text: cannot open the font \"" + file + "\": " + TTF_GetError());
        }
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    // Null is stored too, so a file that cannot be opened is tried once per size and outline
    // rather than on every call.
    c.fonts[key] = font;
    return font;
}

// Which font draws a glyph: the style's own, the whole text font for a character the style's
// font lacks (the shipped fonts hold only the shipped texts' characters), or the emoji font.
enum class Face { Own, Fallback, Emoji };

// One code point and the bytes it came from. Its index in the decoded list is the character index
// used by units and by the layout's lines, while byte and bytes lead back into the original
// string.
struct Glyph {
    char32_t code = 0;
    std::size_t byte = 0;
    std::size_t bytes = 0;
    Face face = Face::Own;
};

// Splits UTF-8 into code points. The lead byte gives the length and its low bits start the value,
// then each following byte adds six bits. For C3 A9, n is 2, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
// gives 0xE9.
std::vector<Glyph> decode(const std::string& s) {
    std::vector<Glyph> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80           ? 1
                        : (b >> 5) == 0x6  ? 2
                        : (b >> 4) == 0xE  ? 3
                        : (b >> 3) == 0x1E ? 4
                                           : 1;
        // A sequence cut off by the end of the string is taken one byte at a time, so the loop
        // below cannot read past the end.
        if (i + n > s.size()) {
            n = 1;
        }
        char32_t code = n == 1 ? b : b & (0xFF >> (n + 1));
        for (std::size_t k = 1; k < n; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back({code, i, n, Face::Own});
        i += n;
    }
    return out;
}

// Code points that modify or link their neighbours: the zero-width joiner, variation selectors,
// skin tones and the enclosing keycap. They take the font of the character before them and stay in
// its unit, since a sequence drawn in pieces would not combine.
bool isJoiner(char32_t c) {
    return c == 0x200D || c == 0xFE0F || c == 0xFE0E || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           c == 0x20E3;
}

// Characters between which a line may break anywhere: Chinese, Japanese, Korean, and emoji.
bool breaksAnywhere(const Glyph& g) {
    char32_t c = g.code;
    return g.face == Face::Emoji || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// The fonts of one rasterize call, borrowed from the cache. Any of them may be null, and
// emojiScale brings the fixed-size emoji font to the requested size.
struct Fonts {
    TTF_Font* text = nullptr;
    TTF_Font* emoji = nullptr;
    TTF_Font* fallback = nullptr;  // opened only when the text font lacks a character
    TTF_Font* textOutline = nullptr;
    TTF_Font* fallbackOutline = nullptr;
    float emojiScale = 1.0f;
    bool allEmoji = false;

    TTF_Font* of(Face face) const {
        return face == Face::Emoji ? emoji : face == Face::Fallback ? fallback : text;
    }
    // Null means that the face is drawn without an outline, which is always so for emoji.
    TTF_Font* outlineOf(Face face) const {
        return face == Face::Emoji      ? nullptr
               : face == Face::Fallback ? fallbackOutline
                                        : textOutline;
    }
};

// Width in picture pixels, with emoji already scaled down. A missing font, an empty string or a
// failed measurement counts as zero width.
float measure(const Fonts& fonts, const std::string& s, Face face) {
    TTF_Font* font = fonts.of(face);
    int w = 0;
    int h = 0;
    if (font == nullptr || s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) {
        return 0.0f;
    }
    return static_cast<float>(w) * (face == Face::Emoji ? fonts.emojiScale : 1.0f);
}

// A piece of a line drawn in one font, and where its characters sit.
struct Unit {
    std::size_t first = 0;  // glyph index
    std::size_t count = 0;
    Face face = Face::Own;
    bool space = false;
    bool newline = false;
    std::vector<float> x;  // count + 1 prefix widths
};

// The width is the sum of the units' widths, so whoever adds or removes a unit must adjust it too.
struct PlacedLine {
    std::vector<Unit> units;
    float width = 0.0f;
};

std::string bytesOf(const std::string& s, const std::vector<Glyph>& g, std::size_t first,
                    std::size_t count) {
    if (count == 0) {
        return {};
    }
    const Glyph& last = g[first + count - 1];
    return s.substr(g[first].byte, last.byte + last.bytes - g[first].byte);
}

// Measures every prefix from the unit's start instead of adding up single characters, so that
// kerning between neighbours is included. x[0] is 0 and x[count] is the full width.
void measureUnit(Unit& u, const Fonts& fonts, const std::string& s, const std::vector<Glyph>& g) {
    u.x.assign(u.count + 1, 0.0f);
    for (std::size_t k = 1; k <= u.count; ++k) {
        u.x[k] = measure(fonts, bytesOf(s, g, u.first, k), u.face);
    }
}

// Groups glyphs into the pieces that wrapping moves as a whole: a newline, a run of blanks, a
// single breakable character with its modifiers, or a word in one font. Each branch takes at least
// one glyph, so the loop always advances, and the units cover the text without gaps.
std::vector<Unit> split(const std::string& s, const std::vector<Glyph>& g) {
    std::vector<Unit> units;
    std::size_t i = 0;
    while (i < g.size()) {
        Unit u;
        u.first = i;
        u.face = g[i].face;
        if (g[i].code == '\n') {
            u.newline = true;
            u.count = 1;
        } else if (g[i].code == ' ' || g[i].code == '\t') {
            u.space = true;
            while (i + u.count < g.size() &&
                   (g[i + u.count].code == ' ' || g[i + u.count].code == '\t')) {
                ++u.count;
            }
        } else if (breaksAnywhere(g[i])) {
            u.count = 1;
            // Joiners and modifiers stay with their character; a zero-width joiner also pulls in
            // the next one.
            while (i + u.count < g.size() &&
                   (isJoiner(g[i + u.count].code) || g[i + u.count - 1].code == 0x200D)) {
                ++u.count;
            }
        } else {
            while (i + u.count < g.size()) {
                const Glyph& n = g[i + u.count];
                if (n.code == '\n' || n.code == ' ' || n.code == '\t' ||
                    (breaksAnywhere(n) && !isJoiner(n.code)) || n.face != u.face) {
                    break;
                }
                ++u.count;
            }
        }
        i += u.count;
        units.push_back(std::move(u));
    }
    (void)s;
    return units;
}

// Fills lines greedily. With a limit of 100 and widths of 60 for a word, 10 for a space and 50 for
// a second word, the first two reach 70; the second word would make 120, so the space is dropped,
// the line ends at 60 and the word starts the next line. The units must already be measured. The
// result has at least one line, even when that line is empty.
std::vector<PlacedLine> wrapLines(std::vector<Unit> units, float maxWidth, const Fonts& fonts,
                                  const std::string& s, const std::vector<Glyph>& g) {
    std::vector<PlacedLine> lines(1);
    auto width = [](const Unit& u) { return u.x.back(); };
    for (std::size_t i = 0; i < units.size(); ++i) {
        Unit& u = units[i];
        PlacedLine* line = &lines.back();
        if (u.newline) {
            // The newline unit itself is not stored, so it adds no width and is never drawn.
            lines.emplace_back();
            continue;
        }
        // An empty line accepts a unit even when it is too wide; otherwise that unit would be
        // pushed to a new line forever.
        if (line->width + width(u) <= maxWidth || line->units.empty()) {
            if (width(u) > maxWidth && !u.space && u.count > 1) {
                // A word longer than the whole line breaks between characters.
                std::size_t fit = 1;
                // Starts from one character, so there is progress even in a very narrow box. With
                // prefix widths 0, 40, 80, 120 and a limit of 100, fit becomes 2. The full width
                // exceeds the limit, so at least one character is left for the rest.
                while (fit < u.count && u.x[fit + 1] <= maxWidth) {
                    ++fit;
                }
                Unit rest;
                rest.first = u.first + fit;
                rest.count = u.count - fit;
                rest.face = u.face;
                // Measured afresh because the prefix widths must start at the new first character.
                measureUnit(rest, fonts, s, g);
                u.count = fit;
                u.x.resize(fit + 1);
                line->width += width(u);
                line->units.push_back(u);
                // The insertion may move the vector's storage, so u must not be used after it. The
                // remainder is the next unit the loop visits and may be split again.
                units.insert(units.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
                lines.emplace_back();
                continue;
            }
            line->width += width(u);
            line->units.push_back(std::move(u));
            continue;
        }
        if (u.space) {
            // The space where a line wraps belongs to neither line.
            lines.emplace_back();
            continue;
        }
        // Blanks before the break are removed so that they do not shift a centred or right-aligned
        // line.
        while (!line->units.empty() && line->units.back().space) {
            line->width -= width(line->units.back());
            line->units.pop_back();
        }
        lines.emplace_back();
        // Cannot go below zero: the first unit always meets an empty line and is handled above.
        --i;  // place it again on the new line
    }
    return lines;
}

// Draws a surface over the picture with its top-left corner at the given point, clipping whatever
// falls outside. The caller still owns the surface; only the converted copy is freed here.
void blend(ImageData& out, SDL_Surface* surface, glm::ivec2 at, float scale, float alpha) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return;
    }
    const int sw = rgba->w;
    const int sh = rgba->h;
    const int dw = std::max(1, static_cast<int>(std::lround(sw * scale)));
    const int dh = std::max(1, static_cast<int>(std::lround(sh * scale)));
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    std::vector<std::uint8_t>& dst = out.pixels();
    for (int y = 0; y < dh; ++y) {
        int ty = at.y + y;
        if (ty < 0 || ty >= out.height()) {
            continue;
        }
        for (int x = 0; x < dw; ++x) {
            int tx = at.x + x;
            if (tx < 0 || tx >= out.width()) {
                continue;
            }
            // Nearest sampling is enough: only the emoji are scaled, and by a fixed factor.
            int sx = std::min(sw - 1, static_cast<int>((x + 0.5f) / scale));
            int sy = std::min(sh - 1, static_cast<int>((y + 0.5f) / scale));
            const std::uint8_t* s = src + sy * rgba->pitch + sx * 4;
            float a = s[3] / 255.0f * alpha;
            if (a <= 0.0f) {
                continue;
            }
            std::uint8_t* d = dst.data() + (static_cast<std::size_t>(ty) * out.width() + tx) * 4;
            float da = d[3] / 255.0f;
            // Source-over for colours not multiplied by alpha, hence the division by the combined
            // alpha. That cannot be zero, as pixels with no source alpha were skipped above.
            float oa = a + da * (1.0f - a);
            for (int k = 0; k < 3; ++k) {
                float c = (s[k] * a + d[k] * da * (1.0f - a)) / oa;
                d[k] = static_cast<std::uint8_t>(std::clamp(c, 0.0f, 255.0f));
            }
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
        }
    }
    SDL_FreeSurface(rgba);
}

// Opaque on purpose: the outline's alpha is applied in blend, and the text's own alpha is left to
// the painter. A channel of 0.2 becomes 51.
SDL_Color toSdl(glm::vec3 c) {
    auto ch = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

}  // namespace

// An empty setting stays empty rather than becoming the content folder's path, which lets openFont
// report it as missing.
std::string TextRasterizer::fontFile(const std::string& font) {
    std::string file = Settings::instance().getString("fonts." + font);
    // The shipped fonts are named inside the content folder; a setting may name any other file.
    if (file.empty() || std::filesystem::path(file).is_absolute()) {
        return file;
    }
    return Paths::join(Paths::contentDir(), file);
}

bool TextRasterizer::rasterize(const std::string& text, const Style& style, ImageData& out,
                               Layout& layout) {
    // Both outputs are reset first, so the early returns leave no stale picture or caret
    // positions.
    out = ImageData();
    layout = Layout();
    Fonts fonts;
    int size = std::max(1, style.pixelSize);
    fonts.allEmoji = style.font == "emoji";
    fonts.text = fonts.allEmoji ? nullptr : openFont(fontFile(style.font), size, 0);
    fonts.emoji = openFont(fontFile("emoji"), kEmojiFontSize, 0);
    fonts.emojiScale = static_cast<float>(size) / kEmojiFontSize;
    if (fonts.allEmoji) {
        fonts.text = fonts.emoji;
    }
    if (fonts.text == nullptr || text.empty()) {
        return false;
    }
    // The margin is reserved even if the outline's alpha is zero; only the drawing is skipped, so
    // fading an outline out does not move the text.
    int outline = fonts.allEmoji ? 0 : std::max(0, style.outlinePixels);
    if (outline > 0 && style.outlineColor.a > 0.0f) {
        fonts.textOutline = openFont(fontFile(style.font), size, outline);
    }

    std::vector<Glyph> glyphs = decode(text);
    bool fallbackOpened = false;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        if (fonts.allEmoji) {
            g.face = Face::Emoji;
        } else if (isJoiner(g.code) && i > 0) {
            // Inherits the face just chosen for its predecessor, which is why the glyphs are
            // visited in order.
            g.face = glyphs[i - 1].face;
        } else if (g.code > 0x7F && !TTF_GlyphIsProvided32(fonts.text, g.code)) {
            if (!fallbackOpened) {
                fallbackOpened = true;
                fonts.fallback = openFont(fontFile("fallback"), size, 0);
                if (fonts.fallback != nullptr && fonts.textOutline != nullptr) {
                    fonts.fallbackOutline = openFont(fontFile("fallback"), size, outline);
                }
            }
            // The cache returns the same pointer for the same file and size, so this comparison
            // spots a fallback that is the text font itself. A character that no font provides
            // keeps the style's own face.
            if (fonts.fallback != nullptr && fonts.fallback != fonts.text &&
                TTF_GlyphIsProvided32(fonts.fallback, g.code)) {
                g.face = Face::Fallback;
            } else if (fonts.emoji != nullptr && TTF_GlyphIsProvided32(fonts.emoji, g.code)) {
                g.face = Face::Emoji;
            }
        }
    }
    if (fonts.allEmoji) {
        fonts.emojiScale = static_cast<float>(size) / kEmojiFontSize;
    }
    std::vector<Unit> units = split(text, glyphs);
    for (Unit& u : units) {
        measureUnit(u, fonts, text, glyphs);
    }
    // The outline needs room on both sides: a box 200 wide with an outline of 3 leaves 194 for
    // text. Without wrapping, only newlines end a line.
    float maxWidth = style.wrap ? static_cast<float>(std::max(1, style.box.x - 2 * outline))
                                : std::numeric_limits<float>::max();
    std::vector<PlacedLine> lines = wrapLines(std::move(units), maxWidth, fonts, text, glyphs);

    const float lineHeight =
        static_cast<float>(TTF_FontHeight(fonts.allEmoji ? fonts.emoji : fonts.text)) *
        (fonts.allEmoji ? fonts.emojiScale : 1.0f);
    const float step =
        static_cast<float>(TTF_FontLineSkip(fonts.allEmoji ? fonts.emoji : fonts.text)) *
        (fonts.allEmoji ? fonts.emojiScale : 1.0f) * style.lineSpacing;
    // The last line counts with its full height and the earlier ones with the line step: height 50
    // and step 60 make 170 for three lines.
    float blockHeight = lineHeight + step * static_cast<float>(lines.size() - 1);
    float blockWidth = 0.0f;
    for (const PlacedLine& line : lines) {
        blockWidth = std::max(blockWidth, line.width);
    }
    // The picture grows past the box when the text needs more room, so the alignment below uses
    // this size and not the box.
    int width = std::max(style.box.x, static_cast<int>(std::ceil(blockWidth)) + 2 * outline);
    int height = std::max(style.box.y, static_cast<int>(std::ceil(blockHeight)) + 2 * outline);
    if (width <= 0 || height <= 0) {
        return false;
    }
    out = ImageData(width, height);
    // Transparent pixels carry the text's colour so that filtering at glyph edges never darkens.
    SDL_Color fill = toSdl(style.color);
    for (std::size_t i = 0; i < out.pixels().size(); i += 4) {
        out.pixels()[i] = fill.r;
        out.pixels()[i + 1] = fill.g;
        out.pixels()[i + 2] = fill.b;
    }
    layout.size = {width, height};

    // For a height of 200, a block of 100 and an outline of 3, the top is 3, 50 or 97 for upper,
    // middle and lower.
    float top = style.row == 0   ? static_cast<float>(outline)
                : style.row == 1 ? (static_cast<float>(height) - blockHeight) * 0.5f
                                 : static_cast<float>(height - outline) - blockHeight;
    std::size_t charIndex = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const PlacedLine& line = lines[li];
        float left = style.column == 0   ? static_cast<float>(outline)
                     : style.column == 1 ? (static_cast<float>(width) - line.width) * 0.5f
                                         : static_cast<float>(width - outline) - line.width;
        // Whole pixels here keep the drawn glyphs and the recorded character positions on the same
        // origin.
        left = std::round(left);
        float y = std::round(top + step * static_cast<float>(li));
        Line record;
        record.top = y;
        record.bottom = y + lineHeight;
        record.firstChar = line.units.empty() ? charIndex : line.units.front().first;
        record.charX.push_back(left);
        float x = left;
        for (const Unit& u : line.units) {
            std::string bytes = bytesOf(text, glyphs, u.first, u.count);
            // Blanks draw nothing, but their positions are still recorded below so that the caret
            // can stand between them.
            if (!u.space) {
                glm::ivec2 at(static_cast<int>(std::lround(x)), static_cast<int>(y));
                if (u.face == Face::Emoji) {
                    if (SDL_Surface* s = TTF_RenderUTF8_Blended(fonts.emoji, bytes.c_str(),
                                                                {255, 255, 255, 255})) {
                        blend(out, s, at, fonts.emojiScale, 1.0f);
                        SDL_FreeSurface(s);
                    }
                } else {
                    // The outline goes first so that the fill lands on top of it.
                    if (TTF_Font* edge = fonts.outlineOf(u.face)) {
                        if (SDL_Surface* s = TTF_RenderUTF8_Blended(
                                edge, bytes.c_str(), toSdl(glm::vec3(style.outlineColor)))) {
                            // An outlined glyph is larger by the outline width on each side, so it
                            // starts that much further up and left to stay centred behind the
                            // fill.
                            blend(out, s, at - glm::ivec2(outline), 1.0f, style.outlineColor.a);
                            SDL_FreeSurface(s);
                        }
                    }
                    if (SDL_Surface* s =
                            TTF_RenderUTF8_Blended(fonts.of(u.face), bytes.c_str(), fill)) {
                        blend(out, s, at, 1.0f, 1.0f);
                        SDL_FreeSurface(s);
                    }
                }
            }
            // Starts at 1 because the position before the unit's first character is already there,
            // as the line's left edge or the end of the previous unit.
            for (std::size_t k = 1; k <= u.count; ++k) {
                record.charX.push_back(x + u.x[k]);
            }
            x += u.x.back();
            charIndex = u.first + u.count;
        }
        layout.lines.push_back(std::move(record));
    }
    out.markChanged();
    return true;
}

}  // namespace glintmoor
