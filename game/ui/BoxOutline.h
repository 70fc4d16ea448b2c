#pragma once

#include "game/ui/ModifiedShadow.h"

namespace glintmoor {

class ComponentRegistry;

// An outline sampled on a grid of (2nx + 1) by (2ny + 1) shifts within the effect distance.
class BoxOutline : public ModifiedShadow {
public:
    static void registerType(ComponentRegistry& registry);

    static constexpr int maxHalfSampleCount = 20;
    // Each read clamped to 1 ... maxHalfSampleCount.
    int halfSampleCountX = 1;
    int halfSampleCountY = 1;

    std::vector<glm::vec2> offsets() const override;
};

}  // namespace glintmoor
