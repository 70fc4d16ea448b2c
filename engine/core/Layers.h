#pragma once

#include <array>
#include <string>
#include <vector>

namespace glintmoor {

// The 32 named layers and the known tags of the project (content/project.json).
class Layers {
public:
    static constexpr int kCount = 32;

    // -1 when no layer has that name.
    static int nameToLayer(const std::string& name);
    static const std::string& layerToName(int layer);
    static void setName(int layer, const std::string& name);

    static bool isTagDefined(const std::string& tag);
    static void defineTag(const std::string& tag);
    // Back to the built-in layers and tags only.
    static void reset();
};

}  // namespace glintmoor
