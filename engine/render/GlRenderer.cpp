#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include "engine/render/SpriteBatch.h"

namespace glintmoor {

struct GlRenderer::Impl {};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::init() {
    return true;
}

void GlRenderer::renderFrame(int width, int height, const SpriteBatch& overlay) {
    (void)overlay;
    glViewport(0, 0, width, height);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    stats_ = Stats{};
}

ImageData GlRenderer::readPixels(int width, int height) const {
    ImageData image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    // GL's rows start at the bottom.
    auto& p = image.pixels();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(p.begin() + y * row, p.begin() + (y + 1) * row,
                         p.begin() + (height - 1 - y) * row);
    }
    return image;
}

}  // namespace glintmoor
