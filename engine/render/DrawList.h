#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageData.h"
#include "engine/render/MeshRenderer.h"

namespace glintmoor {

class Material;

// One frame's worth of things to draw, as the scene collector finds them: solid meshes drawn
// through their model matrix, and camera-facing geometry (lines, particles, sprites) already
// built in world space into one vertex stream. sort() puts them in drawing order.
class DrawList {
public:
    enum class Shader { Standard, Unlit, Additive, BeamLine, BeamParticles };
    // Glow is premultiplied: the colour covers what is behind by its alpha, and light added with
    // no alpha brightens it, so beams keep their colour over a bright sky and still shine.
    enum class Blend { Opaque, Alpha, Additive, Glow };

    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec2 uv{0.0f};  // x along a line 0..1 from its first point; v = 0 at the bottom
        glm::vec4 color{1.0f};
    };

    struct Item {
        Shader shader = Shader::Standard;
        Blend blend = Blend::Opaque;
        const Material* material = nullptr;  // null draws plain white
        std::shared_ptr<const ImageData> image;
        // Solid meshes; a Convex one names its renderer, whose hull the renderer caches.
        bool isMesh = false;
        MeshRenderer::Mesh mesh = MeshRenderer::Mesh::Cube;
        const MeshRenderer* convex = nullptr;
        glm::mat4 model{1.0f};
        // Camera-facing geometry: a range of the vertex stream, whole triangles.
        std::size_t first = 0;
        std::size_t count = 0;
        bool tiled = false;  // texture repeats (meshes and lines) rather than clamping

        int layerRank = 1;
        const std::string* layerName = nullptr;
        int sortingOrder = 0;
        float distance = 0.0f;
    };

    // "Background" < "Default" < "Foreground" < any other layer (those by name).
    static int layerRank(const std::string& name);

    void clear();
    // Opaque items first, nearest first; then blended ones by sorting layer, sorting order and
    // farthest first.
    void sort();

    std::vector<Item> items;
    std::vector<Vertex> vertices;
};

}  // namespace glintmoor
