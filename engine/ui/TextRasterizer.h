#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/ImageData.h"

namespace glintmoor {

// Lays text out in lines and draws it with SDL_ttf into a picture: word wrap at a width (Chinese
// breaks between any two characters), runs split between the style's font, the fallback font
// (for characters the style's font lacks) and the emoji font, an optional outline behind the
// glyphs. Fonts are opened once per file and pixel size; the fallback only when needed.
class TextRasterizer {
public:
    struct Style {
        std::string font = "text";  // the setting "fonts.<font>" names the file
        int pixelSize = 48;
        bool wrap = true;
        float lineSpacing = 1.0f;
        glm::ivec2 box{0};  // the rect in pixels; the picture is at least this big
        int column = 1;     // 0 left, 1 centre, 2 right
        int row = 1;        // 0 upper, 1 middle, 2 lower
        glm::vec3 color{1.0f};
        glm::vec4 outlineColor{0.0f};
        int outlinePixels = 0;
    };

    // Character positions of the last layout, for the caret: per line, the x of the left edge
    // of each character and of the line's end, and the line's top and bottom, in picture pixels
    // from the top-left.
    struct Line {
        std::size_t firstChar = 0;
        std::vector<float> charX;  // charCount + 1 entries
        float top = 0.0f;
        float bottom = 0.0f;
    };
    struct Layout {
        std::vector<Line> lines;
        glm::ivec2 size{0};
    };

    // Draws `text` into `out` (replacing its pixels); false, with `out` left empty, when the
    // font is missing or there is nothing to draw.
    static bool rasterize(const std::string& text, const Style& style, ImageData& out,
                          Layout& layout);
    // The file a font name stands for: the setting "fonts.<font>", a path inside the content
    // folder unless it is absolute.
    static std::string fontFile(const std::string& font);
};

}  // namespace glintmoor
