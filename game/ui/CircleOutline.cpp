/*
 * Walks the rings from the inside out and places copies at equal angles on each.
 */
#include "game/ui/CircleOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glintmoor {

std::vector<glm::vec2> CircleOutline::offsets() const {
    const int count = std::max(circleCount, 1);
    const int first = std::max(firstSample, 2);
    const int increment = std::max(sampleIncrement, 1);
    std::vector<glm::vec2> out;
    for (int r = 1; r <= count; ++r) {
        // The defaults give rings of 4 and 6 copies, 10 in all, at half and full distance.
        const int samples = first + (r - 1) * increment;
        const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(samples);
        // With 4 copies the step is 90 degrees, so ring 1 starts at 45 and ring 2 at 0.
        const float start = (r % 2 == 1) ? step * 0.5f : 0.0f;
        // Unequal x and y distances make the rings ellipses.
        const glm::vec2 radius =
            effectDistance * (static_cast<float>(r) / static_cast<float>(count));
        for (int i = 0; i < samples; ++i) {
            const float angle = start + step * static_cast<float>(i);
            out.emplace_back(radius.x * std::cos(angle), radius.y * std::sin(angle));
        }
    }
    return out;
}

}  // namespace glintmoor
