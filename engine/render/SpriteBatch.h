#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/ImageData.h"

namespace glintmoor {

// Flat drawing in screen pixels (origin bottom-left, y up), painted in the order it was added
// over the scene: what the interface hands the renderer each frame. Triangles are grouped in
// runs that share a picture and a clip rectangle.
class SpriteBatch {
public:
    struct Vertex {
        glm::vec2 position{0.0f};  // screen pixels
        glm::vec2 uv{0.0f};        // 0..1 across the picture, v = 0 at its bottom row
        glm::vec4 color{1.0f};     // multiplies the picture, straight alpha
    };
    struct Run {
        std::shared_ptr<const ImageData> image;  // null paints plain colour
        std::optional<glm::vec4> clip;           // x0, y0, x1, y1 in pixels; none for no clip
        std::size_t first = 0;                   // index of the first vertex
        std::size_t count = 0;                   // vertices, three per triangle
    };

    void clear();
    // Applies to what is added from now on; none lifts the clip.
    void setClip(std::optional<glm::vec4> clip) { clip_ = clip; }
    const std::optional<glm::vec4>& clip() const { return clip_; }

    // `vertices` holds whole triangles (a multiple of three; extra vertices are dropped).
    void addTriangles(const std::shared_ptr<const ImageData>& image,
                      std::span<const Vertex> vertices);
    // A four-cornered shape from its corners in the order bottom-left, bottom-right, top-right,
    // top-left, with the picture's part `uvRect` (u0, v0, u1, v1) stretched over it.
    void addQuad(const std::shared_ptr<const ImageData>& image, const glm::vec2 (&corners)[4],
                 glm::vec4 uvRect, glm::vec4 color);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty(); }

private:
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
    std::optional<glm::vec4> clip_;
};

}  // namespace glintmoor
