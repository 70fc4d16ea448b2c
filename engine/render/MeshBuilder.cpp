#include "engine/render/MeshBuilder.h"

#include <cmath>

#include "engine/render/ConvexHull.h"

namespace glintmoor {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the round shapes
constexpr int kBands = 16;     // pole to pole on a sphere

std::uint16_t index(const MeshData& mesh) {
    return static_cast<std::uint16_t>(mesh.vertices.size());
}

// Two triangles over a grid cell, a-b on one row and c-d on the next, wound outwards for
// grids that run around y anticlockwise seen from above.
void addCell(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
}

// Rings of a sphere of `radius` centred at height `centreY`, from polar angle `fromPolar` to
// `toPolar` (radians from the bottom pole), with texture v running from vFrom to vTo.
void addSphereBands(MeshData& mesh, float radius, float centreY, float fromPolar, float toPolar,
                    int bands, float vFrom, float vTo) {
    const std::uint16_t first = index(mesh);
    for (int band = 0; band <= bands; ++band) {
        float t = static_cast<float>(band) / static_cast<float>(bands);
        float polar = fromPolar + (toPolar - fromPolar) * t;
        float y = -std::cos(polar);
        float r = std::sin(polar);
        for (int s = 0; s <= kSegments; ++s) {
            float u = static_cast<float>(s) / kSegments;
            float a = 2.0f * kPi * u;
            glm::vec3 n(r * std::cos(a), y, r * std::sin(a));
            mesh.vertices.push_back(
                {n * radius + glm::vec3(0.0f, centreY, 0.0f), n, {u, vFrom + (vTo - vFrom) * t}});
        }
    }
    const int row = kSegments + 1;
    for (int band = 0; band < bands; ++band) {
        for (int s = 0; s < kSegments; ++s) {
            auto at = [&](int b, int k) { return static_cast<std::uint16_t>(first + b * row + k); };
            addCell(mesh, at(band, s), at(band, s + 1), at(band + 1, s), at(band + 1, s + 1));
        }
    }
}

// The side of a cylinder from y0 to y1, normals straight out.
void addTube(MeshData& mesh, float radius, float y0, float y1, float vFrom, float vTo) {
    const std::uint16_t first = index(mesh);
    for (int ring = 0; ring < 2; ++ring) {
        for (int s = 0; s <= kSegments; ++s) {
            float u = static_cast<float>(s) / kSegments;
            float a = 2.0f * kPi * u;
            glm::vec3 n(std::cos(a), 0.0f, std::sin(a));
            mesh.vertices.push_back({glm::vec3(n.x * radius, ring == 0 ? y0 : y1, n.z * radius),
                                     n,
                                     {u, ring == 0 ? vFrom : vTo}});
        }
    }
    const auto row = static_cast<std::uint16_t>(kSegments + 1);
    for (int s = 0; s < kSegments; ++s) {
        auto k = static_cast<std::uint16_t>(first + s);
        addCell(mesh, k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + row),
                static_cast<std::uint16_t>(k + row + 1));
    }
}

// A flat disc at height y facing up (+1) or down (-1).
void addCap(MeshData& mesh, float radius, float y, float facing) {
    const std::uint16_t centre = index(mesh);
    const glm::vec3 n(0.0f, facing, 0.0f);
    mesh.vertices.push_back({glm::vec3(0.0f, y, 0.0f), n, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        glm::vec2 c(std::cos(a), std::sin(a));
        mesh.vertices.push_back(
            {glm::vec3(c.x * radius, y, c.y * radius), n, c * 0.5f + glm::vec2(0.5f)});
    }
    for (int s = 0; s < kSegments; ++s) {
        auto a = static_cast<std::uint16_t>(centre + 1 + s);
        auto b = static_cast<std::uint16_t>(a + 1);
        if (facing > 0.0f) {
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        }
    }
}

// A flat four-cornered face from its corners, anticlockwise seen from outside in a left-handed
// frame (so cross(b - a, c - a) points outwards).
void addFace(MeshData& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint16_t first = index(mesh);
    mesh.vertices.push_back({a, n, {0.0f, 0.0f}});
    mesh.vertices.push_back({b, n, {0.0f, 1.0f}});
    mesh.vertices.push_back({c, n, {1.0f, 1.0f}});
    mesh.vertices.push_back({d, n, {1.0f, 0.0f}});
    mesh.indices.insert(
        mesh.indices.end(),
        {first, static_cast<std::uint16_t>(first + 1), static_cast<std::uint16_t>(first + 2), first,
         static_cast<std::uint16_t>(first + 2), static_cast<std::uint16_t>(first + 3)});
}

}  // namespace

MeshData MeshBuilder::cube() {
    MeshData mesh;
    const float h = 0.5f;
    // Each face from its bottom-left corner as seen from outside, going up first.
    addFace(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // front, -z
    addFace(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back, +z
    addFace(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left, -x
    addFace(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right, +x
    addFace(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top, +y
    addFace(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom, -y
    return mesh;
}

MeshData MeshBuilder::quad() {
    MeshData mesh;
    const float h = 0.5f;
    addFace(mesh, {-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f});
    return mesh;
}

MeshData MeshBuilder::sphere() {
    MeshData mesh;
    addSphereBands(mesh, 0.5f, 0.0f, 0.0f, kPi, kBands, 0.0f, 1.0f);
    return mesh;
}

MeshData MeshBuilder::capsule() {
    MeshData mesh;
    // Half spheres at y = -0.5 and +0.5 joined by a tube; v runs bottom to top over height 2.
    addSphereBands(mesh, 0.5f, -0.5f, 0.0f, kPi * 0.5f, kBands / 2, 0.0f, 0.25f);
    addTube(mesh, 0.5f, -0.5f, 0.5f, 0.25f, 0.75f);
    addSphereBands(mesh, 0.5f, 0.5f, kPi * 0.5f, kPi, kBands / 2, 0.75f, 1.0f);
    return mesh;
}

MeshData MeshBuilder::cylinder() {
    MeshData mesh;
    addTube(mesh, 0.5f, -1.0f, 1.0f, 0.0f, 1.0f);
    addCap(mesh, 0.5f, 1.0f, 1.0f);
    addCap(mesh, 0.5f, -1.0f, -1.0f);
    return mesh;
}

MeshData MeshBuilder::convexHull(std::span<const glm::vec3> points) {
    MeshData mesh;
    for (const ConvexHull::Triangle& t : ConvexHull::build(points)) {
        const glm::vec3& a = points[t[0]];
        const glm::vec3& b = points[t[1]];
        const glm::vec3& c = points[t[2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length <= 0.0f) {
            continue;
        }
        n /= length;
        // Planar texture coordinates from the face's dominant axis, one tile per unit.
        glm::vec3 an = glm::abs(n);
        auto uvOf = [&](const glm::vec3& p) {
            if (an.x >= an.y && an.x >= an.z) {
                return glm::vec2(p.z, p.y);
            }
            if (an.y >= an.z) {
                return glm::vec2(p.x, p.z);
            }
            return glm::vec2(p.x, p.y);
        };
        const std::uint16_t first = index(mesh);
        mesh.vertices.push_back({a, n, uvOf(a)});
        mesh.vertices.push_back({b, n, uvOf(b)});
        mesh.vertices.push_back({c, n, uvOf(c)});
        mesh.indices.insert(mesh.indices.end(), {first, static_cast<std::uint16_t>(first + 1),
                                                 static_cast<std::uint16_t>(first + 2)});
    }
    return mesh;
}

}  // namespace glintmoor
