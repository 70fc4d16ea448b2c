/*
 * Measures the row of active children first, then places them from left to right around the
 * centre.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace glintmoor {

void HorizontalLayoutGroup::arrange() {
    std::vector<RectTransform*> row;
    for (Transform* childTransform : transform().children()) {
        GameObject& child = childTransform->gameObject();
        if (!child.activeSelf()) {
            continue;
        }
        if (RectTransform* rect = RectTransform::of(child)) {
            row.push_back(rect);
        }
    }
    float width = 0.0f;
    for (const RectTransform* rect : row) {
        width += rect->sizeDelta.x;
    }
    // With an empty row, size() - 1 would wrap to a huge unsigned number.
    if (!row.empty()) {
        width += spacing * static_cast<float>(row.size() - 1);
    }
    // Widths 10 and 20 with spacing 4 total 34, so x starts at -17; with centred pivots the
    // children land at -12 and 7.
    float x = -width * 0.5f;
    for (RectTransform* rect : row) {
        rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
        rect->anchoredPosition =
            glm::vec2(x + rect->sizeDelta.x * rect->pivot.x, rect->anchoredPosition.y);
        x += rect->sizeDelta.x + spacing;
    }
}

}  // namespace glintmoor
