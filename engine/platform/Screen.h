#pragma once

namespace glintmoor {

// The size of the drawing surface in pixels. Until the window (or a test) says otherwise it is
// the size the settings ask for, "window.width" x "window.height".
class Screen {
public:
    static int width();
    static int height();
    static void setSize(int width, int height);
    // Back to the settings' size.
    static void resetSize();
};

}  // namespace glintmoor
