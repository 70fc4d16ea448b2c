#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace glintmoor {

// Triangles in memory, ready to hand to the GPU: position, normal and texture coordinate per
// vertex (v = 0 at the bottom of the picture), three indices per triangle, wound so that
// cross(b - a, c - a) points out of the surface.
struct MeshData {
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 0.0f, -1.0f};
        glm::vec2 uv{0.0f};
    };

    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;

    bool empty() const { return indices.empty(); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

}  // namespace glintmoor
