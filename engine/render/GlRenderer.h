#pragma once

#include <memory>

#include "engine/render/ImageData.h"

namespace glintmoor {

class SpriteBatch;

// Draws the running engine's scene with OpenGL ES 3.0 into the current framebuffer: everything
// the main camera sees (meshes, lines, particles, sprites), lit and ordered, then the flat
// interface batch over it. Needs a current GLES 3.0 context for its whole life; the window
// makes one.
class GlRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        // Mixes of program, blend, depth test, picture kind and sampler drawn for the first
        // time in the frame, warm-up included, and those of them drawn outside a warm-up.
        int newStates = 0;
        int unwarmedStates = 0;
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and builds the shared meshes; false, logged, when the context cannot.
    bool init();
    // One frame at `width` x `height` pixels: the scene through Camera::main() (a plain clear
    // when there is none), then `overlay`.
    void renderFrame(int width, int height, const SpriteBatch& overlay);
    // What the framebuffer holds now, top row first.
    ImageData readPixels(int width, int height) const;
    // Waits until the GPU has drawn everything submitted. A surface that is never swapped needs
    // it each frame: the driver would otherwise queue every frame's commands and buffers.
    void finish() const;
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
};

}  // namespace glintmoor
