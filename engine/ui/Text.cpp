/*
 * Keeps one rasterised picture and redraws it when the key built from the label's fields, rect and
 * scale differs from the last. The key, the picture and the line layout are replaced together by
 * rendered(), and caretPosition reads that stored state, so it answers for the last rendered call
 * and not for fields edited since.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ImageData.h"

namespace glintmoor {

Text::Key Text::keyFor(glm::ivec2 pixelSize, float scale) const {
    Key k;
    k.text = text;
    k.font = font;
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.outlineWidth = outlineWidth;
    k.scale = scale;
    // The colour's alpha is left out because the painter applies it, so a fade redraws nothing.
    // The outline's alpha is in the key because it is blended into the pixels.
    k.rgb = glm::vec3(color);
    k.outline = glm::vec3(outlineColor);
    k.outlineAlpha = outlineColor.a;
    k.alignment = alignment;
    k.wrap = wrap;
    k.size = pixelSize;
    return k;
}

std::shared_ptr<const ImageData> Text::rendered(glm::ivec2 pixelSize, float scale) {
    Key key = keyFor(pixelSize, scale);
    // A failed drawing is remembered as well: the same key gives null again without another
    // attempt.
    if (hasDrawn_ && key == drawn_) {
        return image_ != nullptr && !image_->empty() ? image_ : nullptr;
    }
    hasDrawn_ = true;
    drawn_ = key;
    ++redraws_;
    TextRasterizer::Style style;
    style.font = font;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    style.box = pixelSize;
    // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
    // Reordering the enum would misplace text.
    style.column = static_cast<int>(alignment) % 3;
    style.row = static_cast<int>(alignment) / 3;
    style.color = glm::vec3(color);
    style.outlineColor = outlineColor;
    // A thin outline keeps at least one pixel: width 1 at scale 0.4 would otherwise round to none.
    style.outlinePixels =
        outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    ImageData drawn;
    if (!TextRasterizer::rasterize(text, style, drawn, layout_)) {
        if (image_ != nullptr && !image_->empty()) {
            image_ = nullptr;
        }
        return nullptr;
    }
    if (image_ != nullptr && image_->width() == drawn.width() &&
        image_->height() == drawn.height()) {
        // Same size: the same picture, drawn again, so the renderer only uploads anew.
        image_->pixels() = std::move(drawn.pixels());
        image_->markChanged();
    } else {
        image_ = std::make_shared<ImageData>(std::move(drawn));
    }
    return image_;
}

glm::vec3 Text::caretPosition(std::size_t index) const {
    const auto& lines = layout_.lines;
    // The layout measures down from the top of the picture, while the caret is reported up from
    // the bottom, hence the subtractions at the end.
    float height = static_cast<float>(layout_.size.y);
    if (lines.empty()) {
        // Nothing drawn: the caret sits where a first character would start.
        float h = fontSize;
        int column = static_cast<int>(alignment) % 3;
        float x = column == 0   ? 0.0f
                  : column == 1 ? static_cast<float>(drawn_.size.x) * 0.5f
                                : static_cast<float>(drawn_.size.x);
        float mid = static_cast<float>(drawn_.size.y) * 0.5f;
        return {x, mid - h * drawn_.scale * 0.5f, mid + h * drawn_.scale * 0.5f};
    }
    // Picks the last line that starts at or before the index. In "ab", newline, "cd" the second
    // line starts at 3, so index 2 is the end of the first line. Indices count decoded characters,
    // not bytes.
    std::size_t li = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].firstChar <= index) {
            li = i;
        }
    }
    const TextRasterizer::Line& line = lines[li];
    // The inner minimum keeps the unsigned subtraction from wrapping; the outer one holds an index
    // past the line at its last edge.
    std::size_t offset = std::min(index - std::min(index, line.firstChar), line.charX.size() - 1);
    return {line.charX[offset], height - line.bottom, height - line.top};
}

}  // namespace glintmoor
