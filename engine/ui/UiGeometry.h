#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/SpriteBatch.h"

namespace glintmoor {

class ImageData;
class Image;

// The triangles of interface graphics in layout space (pixels before scale and rotation), and
// the cutting of triangles around rectangular holes.
class UiGeometry {
public:
    using Vertices = std::vector<SpriteBatch::Vertex>;

    // A quad over `rect` (x0, y0, x1, y1) showing the picture's part `uv` (u0, v0, u1, v1).
    static void addQuad(Vertices& out, glm::vec4 rect, glm::vec4 uv, glm::vec4 color);
    // An Image of the given type and fill over `rect`; `borderScale` turns picture pixels of a
    // nine-slice border into layout pixels.
    static void addImage(Vertices& out, const Image& image, const ImageData* picture,
                         glm::vec4 rect, glm::vec4 color, float borderScale);
    // Keeps only the parts of the triangles outside the box `hole` (x0, y0, x1, y1).
    static Vertices cutHole(const Vertices& in, glm::vec4 hole);
    // The rect shrunk, about its centre, to the aspect of a width x height picture.
    static glm::vec4 fitAspect(glm::vec4 rect, float width, float height);
};

}  // namespace glintmoor
