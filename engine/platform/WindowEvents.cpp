/*
 * Sorts each SDL event by type and passes it on to Input as a queued pointer, key or text action,
 * or to Application as a focus change or quit. Finger events go through toPixels, so the size
 * given to setDrawableSize has to be current before they arrive. The id of the followed finger is
 * the only state carried from one event to the next. A change of size is merely reported through
 * the return value of handle.
 */
#include "engine/platform/WindowEvents.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"

namespace glintmoor {
namespace {

// Both Enter keys give the same edit key; a key with no editing role gives nullopt, which
// handleKey passes over.
std::optional<Input::EditKey> editKeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_BACKSPACE:
            return Input::EditKey::Backspace;
        case SDL_SCANCODE_DELETE:
            return Input::EditKey::Delete;
        case SDL_SCANCODE_LEFT:
            return Input::EditKey::Left;
        case SDL_SCANCODE_RIGHT:
            return Input::EditKey::Right;
        case SDL_SCANCODE_HOME:
            return Input::EditKey::Home;
        case SDL_SCANCODE_END:
            return Input::EditKey::End;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Input::EditKey::Enter;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A zero or negative size becomes 1, so both factors in toPixels stay positive.
void WindowEvents::setDrawableSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

// Flipping y turns SDL's downward axis into the upward one: in a 1080 by 1920 window, (0.25, 0.1)
// becomes (270, 1728).
glm::vec2 WindowEvents::toPixels(float x, float y) const {
    return glm::vec2(x * static_cast<float>(width_), (1.0f - y) * static_cast<float>(height_));
}

void WindowEvents::handleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        // A held key repeats; the back key means one press.
        if (key.repeat == 0) {
            Input::queueBackKey();
        }
        // Leaving here for repeats too keeps a held back key from being tried as an editing key.
        return;
    }
    // Editing keys repeat on purpose (holding Backspace deletes on), but only a field that has
    // the keyboard takes them; nobody would empty the queue otherwise.
    if (std::optional<Input::EditKey> edit = editKeyOf(code); edit && Input::textInputWanted()) {
        Input::queueEditKey(*edit);
    }
}

bool WindowEvents::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Application::quit();
            return false;
        case SDL_FINGERDOWN:
            if (!finger_) {
                finger_ = event.tfinger.fingerId;
                Input::queuePointerDown(toPixels(event.tfinger.x, event.tfinger.y));
            }
            return false;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so motion is dropped when no finger is followed, just
            // as it is for a second finger.
            if (finger_ == event.tfinger.fingerId) {
                Input::queuePointerMove(toPixels(event.tfinger.x, event.tfinger.y));
            }
            return false;
        case SDL_FINGERUP:
            if (finger_ == event.tfinger.fingerId) {
                // From here the next finger down can be followed, even if another finger has
                // stayed on the glass meanwhile; that one needs a new press.
                finger_.reset();
                Input::queuePointerUp(toPixels(event.tfinger.x, event.tfinger.y));
            }
            return false;
        case SDL_KEYDOWN:
            handleKey(event.key);
            return false;
        case SDL_TEXTINPUT:
            Input::queueText(event.text.text);
            return false;
        case SDL_TEXTEDITING:
            Input::setComposition(event.edit.text);
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            Application::setFocus(false);
            return false;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::setFocus(true);
            return false;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::setFocus(true);
                    return false;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::setFocus(false);
                    return false;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
}

}  // namespace glintmoor
