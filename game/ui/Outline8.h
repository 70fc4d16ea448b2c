#pragma once

#include "game/ui/ModifiedShadow.h"

namespace glintmoor {

class ComponentRegistry;

// An outline of eight copies: every combination of -d, 0 and +d on each axis but the centre.
class Outline8 : public ModifiedShadow {
public:
    static void registerType(ComponentRegistry& registry);

    std::vector<glm::vec2> offsets() const override;
};

}  // namespace glintmoor
