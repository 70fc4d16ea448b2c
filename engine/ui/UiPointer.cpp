/*
 * Turns the touches of one finger into button clicks, input focus and scrolling. Calls come as
 * down, any number of moves, then up or cancel: down picks the targets from the hit graphic and
 * its ancestors, and the later calls work on those alone, wherever the finger goes. cancelled_ and
 * scrolling_ settle whether the touch is a tap or a scroll. up drops targets and flags, while
 * focused_ outlives the touch so that a later press elsewhere can end the editing.
 */
#include "engine/ui/UiPointer.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTraversal.h"

namespace glintmoor {
namespace {

// How far, in reference pixels, a finger moves before a press turns into a scroll.
constexpr float kDragThreshold = 10.0f;

bool inBox(glm::vec4 box, glm::vec2 p) {
    return p.x >= box.x && p.x <= box.z && p.y >= box.y && p.y <= box.w;
}

bool catches(const GameObject& object) {
    const Image* image = object.getComponent<Image>();
    if (image != nullptr && image->enabled() && image->raycastTarget) {
        return true;
    }
    const Text* text = object.getComponent<Text>();
    return text != nullptr && text->enabled() && text->raycastTarget;
}

template <class C>
C* live(GameObject& object) {
    C* c = object.getComponent<C>();
    return c != nullptr && c->isActiveAndEnabled() ? c : nullptr;
}

// Whether the finger is on the button, at its resting size.
bool onButton(Button& button, glm::vec2 screen) {
    bool pressed = button.pressed();
    // The press is lifted while measuring and then put back, so pressing a button cannot itself
    // move its edge from under the finger.
    button.setPressed(false);
    bool inside = UiLayout::placementOf(button.gameObject()).contains(screen);
    button.setPressed(pressed);
    return inside;
}

}  // namespace

GameObject* UiPointer::hitAt(glm::vec2 screen) {
    GameObject* hit = nullptr;
    UiTraversal::walk([&](const UiTraversal::Visit& visit) {
        if (visit.isHole || !catches(visit.object)) {
            return;
        }
        if (visit.clip && !inBox(*visit.clip, screen)) {
            return;
        }
        for (const glm::vec4& hole : visit.holes) {
            if (inBox(hole, screen)) {
                return;
            }
        }
        if (visit.placement.contains(screen)) {
            hit = &visit.object;  // painted later, so on top
        }
    });
    return hit;
}

void UiPointer::endEditingUnless(const InputField* keep) {
    InputField* focused = focused_.get();
    if (focused != nullptr && focused != keep) {
        focused_.reset();
        focused->deactivate();
    }
}

bool UiPointer::down(glm::vec2 screen) {
    button_.reset();
    field_.reset();
    scroll_.reset();
    cancelled_ = false;
    scrolling_ = false;
    downAt_ = screen;
    GameObject* hit = hitAt(screen);
    if (hit == nullptr) {
        endEditingUnless(nullptr);
        return false;
    }
    bool controlFound = false;
    // The climb takes the nearest live Button or InputField, a Button winning if one object has
    // both, and ends at the first live ScrollRect, so a control above that scroll view is not
    // reached.
    for (Transform* t = &hit->transform(); t != nullptr; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (!controlFound) {
            if (Button* b = live<Button>(o)) {
                button_ = b;
                controlFound = true;
            } else if (InputField* f = live<InputField>(o)) {
                field_ = f;
                controlFound = true;
            }
        }
        if (ScrollRect* s = live<ScrollRect>(o)) {
            scroll_ = s;
            break;
        }
    }
    endEditingUnless(field_.get());
    // A button that is not interactable still takes the touch but is not pressed here, so up does
    // not click it.
    if (Button* b = button_.get(); b != nullptr && b->interactable) {
        b->setPressed(true);
    }
    return true;
}

void UiPointer::move(glm::vec2 screen) {
    Button* button = button_.get();
    if (button != nullptr && !cancelled_ && !onButton(*button, screen)) {
        // A finger that slides off the button lets it go for good.
        cancelled_ = true;
        button->setPressed(false);
    }
    ScrollRect* scroll = scroll_.get();
    if (scroll == nullptr) {
        return;
    }
    if (!scrolling_) {
        // At a canvasScale of 2 the threshold is 20 pixels: a finger 12 across and 16 down from
        // downAt_ gives 144 + 256 = 400, which is not below 400, so the scroll starts.
        float threshold = kDragThreshold * UiLayout::placementOf(scroll->gameObject()).canvasScale;
        if (glm::distance2(screen, downAt_) < threshold * threshold) {
            return;
        }
        scrolling_ = true;
        cancelled_ = true;
        if (button != nullptr) {
            button->setPressed(false);
        }
        scroll->beginDrag(screen);
        return;
    }
    scroll->drag(screen);
}

void UiPointer::up(glm::vec2 screen) {
    if (Button* button = button_.get()) {
        // up may bring a new position, so the button is tested again here; pressed() must be read
        // before the next line clears it.
        bool tapped = !cancelled_ && button->pressed() && onButton(*button, screen);
        button->setPressed(false);
        if (tapped) {
            button->click();
        }
    }
    // Sliding off a field and back still focuses it, as move sets cancelled_ only for a button or
    // a scroll.
    if (InputField* field = field_.get(); field != nullptr && !cancelled_ && !scrolling_) {
        if (UiLayout::placementOf(field->gameObject()).contains(screen)) {
            focused_ = field;
            field->activate();
        }
    }
    if (ScrollRect* scroll = scroll_.get(); scroll != nullptr && scrolling_) {
        scroll->drag(screen);
        scroll->endDrag();
    }
    button_.reset();
    field_.reset();
    scroll_.reset();
    scrolling_ = false;
    cancelled_ = false;
}

void UiPointer::cancel(glm::vec2 screen) {
    // With the flag set, up neither clicks nor focuses, yet a scroll in progress still gets its
    // endDrag.
    cancelled_ = true;
    up(screen);
}

}  // namespace glintmoor
