/*
 * Builds the bit masks that physics queries filter by from layer names; the name and number
 * lookups are passed straight on to Layers.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace glintmoor {

int LayerMask::getMask(std::initializer_list<std::string> layerNames) {
    unsigned mask = 0;
    for (const std::string& name : layerNames) {
        int layer = Layers::nameToLayer(name);
        if (layer < 0) {
            Log::error("LayerMask: no layer named \"" + name + "\"");
            continue;
        }
        // OR makes a repeated name harmless: layers 0 and 3 give 1 | 8 = 9, however often each is
        // named.
        mask |= 1u << static_cast<unsigned>(layer);
    }
    return static_cast<int>(mask);
}

int LayerMask::nameToLayer(const std::string& layerName) {
    return Layers::nameToLayer(layerName);
}

const std::string& LayerMask::layerToName(int layer) {
    return Layers::layerToName(layer);
}

}  // namespace glintmoor
