/*
 * Lists the shifts row by row, skipping the centre: an effectDistance of (1, -1) gives (-1, 1)
 * first and (1, -1) last.
 */
#include "game/ui/Outline8.h"

namespace glintmoor {

std::vector<glm::vec2> Outline8::offsets() const {
    std::vector<glm::vec2> out;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            if (i != 0 || j != 0) {
                out.emplace_back(effectDistance.x * static_cast<float>(i),
                                 effectDistance.y * static_cast<float>(j));
            }
        }
    }
    return out;
}

}  // namespace glintmoor
