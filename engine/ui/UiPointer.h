#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Button;
class InputField;
class ScrollRect;

// The interface's side of the one finger. A touch going down on a graphic that catches touches
// (an Image or Text with raycastTarget, on the topmost canvas under the finger, outside every
// inverted mask's hole and inside every other mask) belongs to the interface to its end; the
// nearest Button, InputField or ScrollRect at or above that graphic handles it. A drag that
// starts on a button inside a scroll view becomes a scroll once it goes past a small distance.
class UiPointer {
public:
    // The graphic that would catch a touch at `screen`, or null.
    static GameObject* hitAt(glm::vec2 screen);

    // True when the interface takes the touch.
    bool down(glm::vec2 screen);
    void move(glm::vec2 screen);
    void up(glm::vec2 screen);
    // The platform lost the release: the touch ends where it last was, but clicks nothing and
    // focuses nothing (the player let go of it long ago, maybe somewhere else).
    void cancel(glm::vec2 screen);

private:
    void endEditingUnless(const InputField* keep);

    Ref<Button> button_;
    Ref<InputField> field_;
    Ref<ScrollRect> scroll_;
    Ref<InputField> focused_;
    glm::vec2 downAt_{0.0f};
    bool cancelled_ = false;
    bool scrolling_ = false;
};

}  // namespace glintmoor
