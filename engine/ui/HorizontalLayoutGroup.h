#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

// Lines up the active children that have a RectTransform in one row, centred on its own rect,
// `spacing` reference pixels apart, in child order; for rows the game fills at run time (the
// level dots). It arranges them after every frame's updates, so children added or switched
// on during a frame are in place when it is drawn.
class HorizontalLayoutGroup : public Component {
public:
    float spacing = 0.0f;

    void arrange();
    void lateUpdate() override { arrange(); }
};

}  // namespace glintmoor
