#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

namespace glintmoor {

// A receiver of touches anywhere on the screen (a level's play area). The input routing gives a
// new touch to the topmost active surface; that surface then gets the touch's drags and its
// release, even if the finger wanders or the surface is switched off meanwhile. Each list is
// invoked with the touch (PointerEvent): the operations bound to it that take one get it.
class TouchSurface : public Component {
public:
    ActionList onPointerDown;
    ActionList onDrag;
    ActionList onPointerUp;

    void awake() override;
};

}  // namespace glintmoor
