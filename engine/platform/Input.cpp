#include "engine/platform/Input.h"

namespace glintmoor {
namespace {

struct Pointer {
    glm::vec2 position{0.0f};
    bool down = false;
};

Pointer& pointer() {
    static Pointer p;
    return p;
}

}  // namespace

glm::vec2 Input::pointerPosition() {
    return pointer().position;
}

void Input::setPointerPosition(glm::vec2 screenPixels) {
    pointer().position = screenPixels;
}

bool Input::isPointerDown() {
    return pointer().down;
}

void Input::setPointerDown(bool down) {
    pointer().down = down;
}

}  // namespace glintmoor
