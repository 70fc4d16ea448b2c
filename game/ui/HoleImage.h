#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;
class Hole;

// Marks the dimming image inside a Hole: it is painted only outside the hole's window. Reports
// content that places it without a Hole above it.
class HoleImage : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    void start() override;
    // The nearest Hole on this object or an ancestor.
    Hole* hole() const;
};

}  // namespace glintmoor
