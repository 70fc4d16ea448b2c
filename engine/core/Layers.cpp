/*
 * Keeps one process-wide table of layer names and tags, built with the default entries on first
 * use. A layer is identified by its index, 0 to 31, and a tag by its text; both are looked up by
 * linear search.
 */
#include "engine/core/Layers.h"

#include <algorithm>

namespace glintmoor {
namespace {

struct Tables {
    std::array<std::string, Layers::kCount> layers;
    std::vector<std::string> tags;
    Tables() { reset(); }
    // Shared with the constructor, so a fresh table and a reset one hold the same entries.
    void reset() {
        layers.fill("");
        layers[0] = "Default";
        layers[1] = "TransparentFX";
        layers[2] = "Ignore Raycast";
        layers[4] = "Water";
        layers[5] = "UI";
        tags = {"Untagged", "MainCamera", "Player", "EditorOnly"};
    }
};

Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

int Layers::nameToLayer(const std::string& name) {
    if (name.empty()) {
        return -1;
    }
    const auto& layers = tables().layers;
    // The lowest index wins if two layers share a name. With the default names, "Water" gives 4.
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    // The reference points into the table, so a later setName or reset changes the text it reads.
    return (layer >= 0 && layer < kCount) ? tables().layers[static_cast<std::size_t>(layer)] : none;
}

void Layers::setName(int layer, const std::string& name) {
    if (layer >= 0 && layer < kCount) {
        tables().layers[static_cast<std::size_t>(layer)] = name;
    }
}

bool Layers::isTagDefined(const std::string& tag) {
    const auto& tags = tables().tags;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Layers::defineTag(const std::string& tag) {
    if (!isTagDefined(tag)) {
        tables().tags.push_back(tag);
    }
}

void Layers::reset() {
    tables().reset();
}

}  // namespace glintmoor
