#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace glintmoor {

// Turns SDL's events into what the engine hears: the one finger the game follows, the back key,
// typing for a focused field, focus, and quit. Only finger events move the pointer (the mouse
// arrives as a finger too), so a phone and a desktop take the same path.
class WindowEvents {
public:
    // The drawable size in pixels, which finger positions (normalised over the window) scale to.
    void setDrawableSize(int width, int height);

    // Delivers one event; true when it may have changed the window's size, which the caller
    // reads back from SDL (only it knows the drawable size).
    bool handle(const SDL_Event& event);

    // A normalised window position (origin top-left, y down) in drawable pixels (origin
    // bottom-left, y up).
    glm::vec2 toPixels(float x, float y) const;

    // Forgets the finger being followed, as after a window that was closed and opened again.
    void reset() { finger_.reset(); }

private:
    void handleKey(const SDL_KeyboardEvent& key);

    int width_ = 1;
    int height_ = 1;
    // The first finger down is the one followed until it lifts; other fingers are ignored.
    std::optional<SDL_FingerID> finger_;
};

}  // namespace glintmoor
