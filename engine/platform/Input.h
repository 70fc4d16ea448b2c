#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

// The one finger the game follows. Positions are screen pixels with the origin at the
// bottom-left corner and y up. The window and the headless driver feed it; the game only reads.
class Input {
public:
    static glm::vec2 pointerPosition();
    static void setPointerPosition(glm::vec2 screenPixels);
    static bool isPointerDown();
    static void setPointerDown(bool down);
};

}  // namespace glintmoor
