#pragma once

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

namespace glintmoor {

// A control that runs its onClick actions when it is tapped.
class Button : public Component {
public:
    bool interactable = true;
    ActionList onClick;

    // What a tap on the button does: the actions run only while the button is interactable and
    // active, as a greyed-out or hidden button ignores the finger.
    void click();
};

}  // namespace glintmoor
