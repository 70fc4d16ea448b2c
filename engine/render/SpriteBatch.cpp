/*
 * Collects triangles in one vertex array, cut into runs that share an image and a clip, in the
 * order they were added.
 */
#include "engine/render/SpriteBatch.h"

namespace glintmoor {

void SpriteBatch::clear() {
    vertices_.clear();
    runs_.clear();
    clip_.reset();
}

void SpriteBatch::addTriangles(const std::shared_ptr<const ImageData>& image,
                               std::span<const Vertex> vertices) {
    // Vertices that do not complete a triangle are dropped: 7 become 6.
    const std::size_t count = vertices.size() - vertices.size() % 3;
    if (count == 0) {
        return;
    }
    // Only the last run can grow, so returning to an earlier image starts a new run and keeps the
    // drawing order.
    if (runs_.empty() || runs_.back().image != image || runs_.back().clip != clip_) {
        runs_.push_back(Run{image, clip_, vertices_.size(), 0});
    }
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.begin() + count);
    runs_.back().count += count;
}

void SpriteBatch::addQuad(const std::shared_ptr<const ImageData>& image,
                          const glm::vec2 (&corners)[4], glm::vec4 uvRect, glm::vec4 color) {
    // Corners go bottom left, bottom right, top right, top left; uvRect holds the first corner's
    // u, v, then the third's.
    const Vertex bl{corners[0], {uvRect.x, uvRect.y}, color};
    const Vertex br{corners[1], {uvRect.z, uvRect.y}, color};
    const Vertex tr{corners[2], {uvRect.z, uvRect.w}, color};
    const Vertex tl{corners[3], {uvRect.x, uvRect.w}, color};
    const Vertex quad[6] = {bl, br, tr, bl, tr, tl};
    addTriangles(image, quad);
}

}  // namespace glintmoor
