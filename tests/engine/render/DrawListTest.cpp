/*
 * Sorts one hand-made list of draw items and compares the resulting names with the expected order.
 * The entries are mixed so that each sorting rule has to win against the ones below it: opaque
 * before blended, then layer, then sorting order, then distance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace glintmoor {
namespace {

TEST(DrawListTest, OpaqueNearestFirstThenBlendedByLayerOrderAndFarthestFirst) {
    const std::string background = "Background";
    const std::string def = "Default";
    const std::string foreground = "Foreground";
    const std::string effects = "Effects";
    const std::string aura = "Aura";
    struct Entry {
        const char* name;
        DrawList::Blend blend;
        const std::string* layer;
        int order;
        float distance;
    };
    const std::vector<Entry> entries = {
        {"far glow", DrawList::Blend::Additive, &def, 0, 30.0f},
        {"far wall", DrawList::Blend::Opaque, &def, 5, 20.0f},
        {"effects", DrawList::Blend::Alpha, &effects, 0, 1.0f},
        {"near glass", DrawList::Blend::Alpha, &def, 0, 2.0f},
        {"front sprite", DrawList::Blend::Alpha, &foreground, -3, 50.0f},
        {"near crate", DrawList::Blend::Opaque, &foreground, 0, 3.0f},
        {"aura", DrawList::Blend::Alpha, &aura, 9, 1.0f},
        {"ordered up", DrawList::Blend::Alpha, &def, 2, 90.0f},
        {"sky", DrawList::Blend::Alpha, &background, 0, 1.0f},
    };
    DrawList list;
    for (const Entry& e : entries) {
        DrawList::Item item;
        item.blend = e.blend;
        item.layerName = e.layer;
        item.layerRank = DrawList::layerRank(*e.layer);
        item.sortingOrder = e.order;
        item.distance = e.distance;
        // The index of the entry, used after sorting to find its name. It needs e to be a
        // reference into the vector, not a copy.
        item.first = static_cast<std::size_t>(&e - entries.data());
        list.items.push_back(item);
    }
    list.sort();
    std::vector<std::string> order;
    for (const DrawList::Item& item : list.items) {
        order.push_back(entries[item.first].name);
    }
    // Opaque items go by distance alone: 3 before 20, whatever their layers. Within Default, order
    // 0 holds the glow at 30 and then the glass at 2, and order 2 follows despite its distance of
    // 90. Layer beats order: "front sprite" at -3 still comes after "ordered up" at 2.
    EXPECT_EQ(order,
              (std::vector<std::string>{"near crate", "far wall", "sky", "far glow", "near glass",
                                        "ordered up", "front sprite", "aura", "effects"}));
}

}  // namespace
}  // namespace glintmoor
