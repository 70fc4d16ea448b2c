#pragma once

#include <glm/glm.hpp>

namespace glintmoor {

// A touch as the input routing hands it to its receivers: where the finger is (screen pixels,
// origin at the bottom-left corner, y up), which finger it is, and what it did. Receivers take
// the point from here, never from the platform's input state, so a touch can be replayed or
// made up in a test without it.
struct PointerEvent {
    enum class Phase { Down, Drag, Up };
    glm::vec2 position{0.0f};
    int finger = 0;
    Phase phase = Phase::Down;
};

}  // namespace glintmoor
