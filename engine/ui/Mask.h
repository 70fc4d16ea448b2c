#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

// Clips the graphics below it to its rect; inverted, its rect is a see-through hole: the
// graphics below it paint only around the hole, and touches in the hole pass through to the
// scene.
class Mask : public Component {
public:
    bool inverted = false;
    bool showMaskGraphic = true;
};

}  // namespace glintmoor
