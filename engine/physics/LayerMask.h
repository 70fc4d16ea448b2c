#pragma once

#include <initializer_list>
#include <string>

namespace glintmoor {

// Layer masks for physics queries: bit n stands for layer n. "Everything but coins" is
// ~LayerMask::getMask({"MONEY"}).
class LayerMask {
public:
    // The mask of the named layers; a name that is no layer adds nothing and is logged.
    static int getMask(std::initializer_list<std::string> layerNames);
    // -1 when no layer has that name.
    static int nameToLayer(const std::string& layerName);
    static const std::string& layerToName(int layer);
    static bool contains(int mask, int layer) {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};

}  // namespace glintmoor
