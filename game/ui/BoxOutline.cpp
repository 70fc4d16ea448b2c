/*
 * Spreads shifts evenly between minus and plus the effect distance on both axes, row by row.
 */
#include "game/ui/BoxOutline.h"

#include <algorithm>

namespace glintmoor {

std::vector<glm::vec2> BoxOutline::offsets() const {
    // The lower bound of 1 also keeps the divisions below from dividing by zero.
    const int nx = std::clamp(halfSampleCountX, 1, maxHalfSampleCount);
    const int ny = std::clamp(halfSampleCountY, 1, maxHalfSampleCount);
    std::vector<glm::vec2> out;
    for (int j = -ny; j <= ny; ++j) {
        for (int i = -nx; i <= nx; ++i) {
            // The centre is left out as it has no shift: nx = 2 and ny = 1 give 5 * 3 - 1 = 14
            // entries.
            if (i != 0 || j != 0) {
                out.emplace_back(effectDistance.x * static_cast<float>(i) / static_cast<float>(nx),
                                 effectDistance.y * static_cast<float>(j) / static_cast<float>(ny));
            }
        }
    }
    return out;
}

}  // namespace glintmoor
