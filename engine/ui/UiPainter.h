#pragma once

namespace glintmoor {

class SpriteBatch;

// Paints the running engine's interface: every active canvas, lowest sorting order first, laid
// out over the current Screen, into `batch`, which the renderer draws over the scene.
class UiPainter {
public:
    static void paint(SpriteBatch& batch);
};

}  // namespace glintmoor
