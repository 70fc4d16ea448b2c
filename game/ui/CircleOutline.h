#pragma once

#include "game/ui/ModifiedShadow.h"

namespace glintmoor {

class ComponentRegistry;

// An outline of rings of copies out to the effect distance: ring r of `circleCount` holds
// firstSample + (r - 1) * sampleIncrement copies, odd rings turned by half a step.
class CircleOutline : public ModifiedShadow {
public:
    static void registerType(ComponentRegistry& registry);

    // Read clamped to at least 1, 2 and 1.
    int circleCount = 2;
    int firstSample = 4;
    int sampleIncrement = 2;

    std::vector<glm::vec2> offsets() const override;
};

}  // namespace glintmoor
