#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/TextRasterizer.h"

namespace glintmoor {

class ImageData;

// A label on a canvas, rasterised at its on-screen pixel size and drawn again only when what it
// shows changes.
class Text : public Component {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    std::string font = "text";  // "text", "title" or "emoji": the settings "fonts.<font>"
    float fontSize = 48.0f;     // reference pixels
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    Alignment alignment = Alignment::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    float outlineWidth = 0.0f;  // reference pixels
    bool raycastTarget = false;

    // The rendered picture for a rect of `pixelSize` at canvas scale `scale`: drawn again only
    // when the text, its look or the size changed since the last call. Its alpha is the text's
    // shape; the painter multiplies by color.a. Null when there is nothing to show.
    std::shared_ptr<const ImageData> rendered(glm::ivec2 pixelSize, float scale);
    // Where, within the rendered picture, the caret before character `index` sits: the x and
    // the bottom and top of its line, in picture pixels from the bottom-left.
    glm::vec3 caretPosition(std::size_t index) const;
    // How many times the picture has been drawn, for tests and statistics.
    int redrawCount() const { return redraws_; }

private:
    struct Key {
        std::string text, font;
        float fontSize = 0, lineSpacing = 0, outlineWidth = 0, scale = 0;
        glm::vec3 rgb{0}, outline{0};
        float outlineAlpha = 0;
        Alignment alignment = Alignment::MiddleCenter;
        bool wrap = true;
        glm::ivec2 size{0};
        bool operator==(const Key&) const = default;
    };
    Key keyFor(glm::ivec2 pixelSize, float scale) const;

    std::shared_ptr<ImageData> image_;
    TextRasterizer::Layout layout_;
    Key drawn_;
    bool hasDrawn_ = false;
    int redraws_ = 0;
};

}  // namespace glintmoor
