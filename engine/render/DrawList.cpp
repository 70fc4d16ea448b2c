/*
 * Orders a frame's items for drawing. Only the items move; the vertex stream stays put, so the
 * ranges they hold into it remain valid.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace glintmoor {

int DrawList::layerRank(const std::string& name) {
    if (name == "Background") {
        return 0;
    }
    if (name == "Default" || name.empty()) {
        return 1;
    }
    if (name == "Foreground") {
        return 2;
    }
    return 3;
}

void DrawList::clear() {
    items.clear();
    vertices.clear();
}

void DrawList::sort() {
    // The sort is stable, so items that tie on everything keep the order they were collected in
    // and do not flicker between frames.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        const bool aOpaque = a.blend == Blend::Opaque;
        const bool bOpaque = b.blend == Blend::Opaque;
        if (aOpaque != bOpaque) {
            return aOpaque;
        }
        if (aOpaque) {
            // Near solid surfaces fill the depth buffer first, which lets the depth test reject
            // what they hide.
            return a.distance < b.distance;
        }
        if (a.layerRank != b.layerRank) {
            return a.layerRank < b.layerRank;
        }
        if (a.layerRank == 3 && a.layerName != nullptr && b.layerName != nullptr &&
            *a.layerName != *b.layerName) {
            return *a.layerName < *b.layerName;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        // Within one layer and order, an item at distance 9 comes before one at 5, so the nearer
        // blends over the farther.
        return a.distance > b.distance;
    });
}

}  // namespace glintmoor
