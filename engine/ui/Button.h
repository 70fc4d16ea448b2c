#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/ActionList.h"

namespace glintmoor {

// A control that runs its onClick actions when it is tapped, and tints the Image on its object
// while the finger is down on it or while it is not interactable.
class Button : public Component {
public:
    bool interactable = true;
    ActionList onClick;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 disabledColor{0.75f, 0.75f, 0.75f, 0.6f};
    float pressedScale = 0.94f;

    // What a tap on the button does: the actions run only while the button is interactable and
    // active, as a greyed-out or hidden button ignores the finger.
    void click();

    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    // The tint the painter multiplies the Image's colour by.
    glm::vec4 tint() const;
    // The extra scale about the pivot while pressed.
    float scaleNow() const { return pressed_ && interactable ? pressedScale : 1.0f; }

    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace glintmoor
