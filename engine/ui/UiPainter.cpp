/*
 * Draws the interface by walking the visible objects and filling a sprite batch with triangles.
 * Images and texts are painted by the first callback of the walk, carets by the second. Both end
 * in emit, which applies mesh modifiers, the move to screen pixels, holes and the clip in that
 * order. A map local to one paint carries the place of painted texts over to the caret, so a caret
 * appears only if its text was reached earlier in the walk.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/render/ImageData.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTraversal.h"

namespace glintmoor {
namespace {

// Lets an input field's caret, which belongs to another component, line up with the text as it was
// just drawn.
struct DrawnText {
    UiLayout::Placement placement;
    glm::vec4 quad{0.0f};  // where the text's picture went, layout pixels
};

void emit(SpriteBatch& batch, const UiTraversal::Visit& visit,
          const std::shared_ptr<const ImageData>& picture, UiGeometry::Vertices vertices) {
    if (vertices.empty()) {
        return;
    }
    // A clip box without area would show nothing, so the work is saved.
    if (visit.clip && (visit.clip->z <= visit.clip->x || visit.clip->w <= visit.clip->y)) {
        return;
    }
    // Modifiers run before the transform, so they see layout pixels and their changes are scaled
    // and turned with the object.
    for (const MeshModifier* modifier : visit.object.getComponents<MeshModifier>()) {
        if (modifier->isActiveAndEnabled()) {
            modifier->modifyMesh(vertices);
        }
    }
    for (auto& v : vertices) {
        v.position = visit.placement.toScreenPoint(v.position);
    }
    // Holes are compared with transformed positions, so this has to follow the step to screen
    // pixels. A later hole cuts what the earlier ones left.
    for (const glm::vec4& hole : visit.holes) {
        vertices = UiGeometry::cutHole(vertices, hole);
    }
    if (vertices.empty()) {
        return;
    }
    // Set even when the visit has no clip, so that the previous graphic's clip does not carry
    // over.
    batch.setClip(visit.clip);
    batch.addTriangles(picture, vertices);
}

void paintImage(SpriteBatch& batch, const UiTraversal::Visit& visit, const Image& image) {
    glm::vec4 color = image.color;
    if (const auto* button = visit.object.getComponent<Button>();
        button != nullptr && button->isActiveAndEnabled()) {
        color *= button->tint();
    }
    // Tested after the tint, since a button can fade its image out completely.
    if (color.a <= 0.0f) {
        return;
    }
    std::shared_ptr<const ImageData> picture = image.picture();
    UiGeometry::Vertices vertices;
    UiGeometry::addImage(vertices, image, picture.get(), visit.placement.rect, color,
                         visit.placement.canvasScale);
    emit(batch, visit, picture, std::move(vertices));
}

// Where a text's picture goes: on its rect, or, when the text overflows, grown out of the rect
// on the sides its alignment leaves free.
glm::vec4 textQuad(glm::vec4 rect, const ImageData& picture, Text::Alignment alignment) {
    float w = static_cast<float>(picture.width());
    float h = static_cast<float>(picture.height());
    // The alignment counts along rows of three: 5 gives column 2 and row 1, right and middle.
    int column = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    // A picture 130 wide centred on a rect from 0 to 100 starts at -15 and spills over both sides
    // equally; left and right alignment spill to the opposite side only.
    float x = column == 0 ? rect.x : column == 1 ? (rect.x + rect.z - w) * 0.5f : rect.z - w;
    float y = row == 0 ? rect.w - h : row == 1 ? (rect.y + rect.w - h) * 0.5f : rect.y;
    // A centred picture can land on half a pixel; whole positions keep its edges on the layout's
    // pixel grid.
    x = std::round(x);
    y = std::round(y);
    return {x, y, x + w, y + h};
}

void paintText(SpriteBatch& batch, const UiTraversal::Visit& visit, Text& text,
               std::unordered_map<const Text*, DrawnText>& drawn) {
    const glm::vec4& r = visit.placement.rect;
    glm::ivec2 size(static_cast<int>(std::lround(r.z - r.x)),
                    static_cast<int>(std::lround(r.w - r.y)));
    std::shared_ptr<const ImageData> picture = text.rendered(size, visit.placement.canvasScale);
    // Without a picture the quad is a point at the rect's lower left corner, which gives the caret
    // of an empty text a place to start from.
    DrawnText record{visit.placement, glm::vec4(r.x, r.y, r.x, r.y)};
    if (picture != nullptr) {
        record.quad = textQuad(r, *picture, text.alignment);
    }
    // Recorded before the early return, so the caret also works for empty or fully transparent
    // text.
    drawn[&text] = record;
    if (picture == nullptr || text.color.a <= 0.0f) {
        return;
    }
    UiGeometry::Vertices vertices;
    // Only the alpha is taken from the text's colour here; the vertex colour is otherwise white.
    UiGeometry::addQuad(vertices, record.quad, {0.0f, 0.0f, 1.0f, 1.0f},
                        {1.0f, 1.0f, 1.0f, text.color.a});
    emit(batch, visit, picture, std::move(vertices));
}

void paintCaret(SpriteBatch& batch, const UiTraversal::Visit& visit, const InputField& field,
                const std::unordered_map<const Text*, DrawnText>& drawn) {
    Text* text = field.textComponent.get();
    if (text == nullptr || !field.isFocused() || !field.caretVisible()) {
        return;
    }
    auto it = drawn.find(text);
    if (it == drawn.end()) {
        return;
    }
    const DrawnText& d = it->second;
    glm::vec3 caret = text->caretPosition(field.caretInShown());
    // Half of a width of two units at canvas scale, but at least one pixel in all: scale 1.5 gives
    // 1.5 a side, scale 0.3 gives 0.5.
    float half = std::max(1.0f, 2.0f * d.placement.canvasScale) * 0.5f;
    float x = d.quad.x + caret.x;
    UiGeometry::Vertices vertices;
    // The caret's x, y and z are its horizontal offset and its two vertical ends, measured from
    // the quad's lower left corner. Its colour is opaque whatever the text's alpha.
    UiGeometry::addQuad(vertices, {x - half, d.quad.y + caret.y, x + half, d.quad.y + caret.z},
                        {0.0f, 0.0f, 1.0f, 1.0f}, glm::vec4(glm::vec3(text->color), 1.0f));
    // The caret moves with the text's placement but is clipped and cut like the field.
    UiTraversal::Visit at{visit.object, d.placement, visit.clip, visit.holes, true, false};
    emit(batch, at, nullptr, std::move(vertices));
}

}  // namespace

void UiPainter::paint(SpriteBatch& batch) {
    batch.clear();
    std::unordered_map<const Text*, DrawnText> drawn;
    UiTraversal::walk(
        [&](const UiTraversal::Visit& visit) {
            if (!visit.showGraphic) {
                return;
            }
            if (const Image* image = visit.object.getComponent<Image>();
                image != nullptr && image->enabled()) {
                paintImage(batch, visit, *image);
            }
            // Comes after the image, so on an object with both the text is added on top.
            if (Text* text = visit.object.getComponent<Text>();
                text != nullptr && text->enabled()) {
                paintText(batch, visit, *text, drawn);
            }
        },
        [&](const UiTraversal::Visit& visit) {
            if (const InputField* field = visit.object.getComponent<InputField>();
                field != nullptr && field->enabled()) {
                paintCaret(batch, visit, *field, drawn);
            }
        });
    batch.setClip(std::nullopt);
}

}  // namespace glintmoor
