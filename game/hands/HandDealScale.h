#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Marks an object the zoom-in hand may shrink, and remembers the size it started at.
class HandDealScale : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    // The object's local scale before its first frame: the shrinking's measure and floor.
    glm::vec3 initScale{0.0f};

    void start() override;

    virtual bool checkScale() { return true; }
};

}  // namespace glintmoor
