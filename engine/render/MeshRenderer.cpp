/*
 * Turns a renderer's shape settings into a point cloud whose convex hull stands for the shape.
 * Primitives are laid out at unit size first, round ones as rings of points, then scaled and
 * shifted together at the end. Convex points skip that last step and come back exactly as stored.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

namespace glintmoor {
namespace {

constexpr int kRingSegments = 16;
constexpr float kMeshPi = 3.14159265358979f;

// A horizontal ring of radius r at height y.
void addRing(std::vector<glm::vec3>& out, float r, float y) {
    // Stops one short of the full turn, so the first point isn't repeated. The points lie on the
    // circle, so the hull's sides run slightly inside it: about 0.49 from the axis for r = 0.5.
    for (int i = 0; i < kRingSegments; ++i) {
        float a = 2.0f * kMeshPi * static_cast<float>(i) / kRingSegments;
        out.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
}

// The rings of a sphere of radius r centred at height y; only the upper or lower cap when
// `half` is +1 or -1.
void addSphere(std::vector<glm::vec3>& out, float r, float y, int half) {
    constexpr int kSphereBands = 8;
    for (int band = 0; band <= kSphereBands; ++band) {
        float polar = kMeshPi * static_cast<float>(band) / kSphereBands - kMeshPi / 2.0f;
        // Band 4 has polar 0 and passes both tests, so either half keeps its equator ring.
        if ((half > 0 && polar < 0.0f) || (half < 0 && polar > 0.0f)) {
            continue;
        }
        float ringY = r * std::sin(polar);
        float ringR = r * std::cos(polar);
        // At the poles the ring shrinks to nothing, and one point replaces 16 coincident ones.
        if (ringR < 1e-4f) {
            out.emplace_back(0.0f, y + ringY, 0.0f);
        } else {
            addRing(out, ringR, y + ringY);
        }
    }
}

}  // namespace

std::vector<glm::vec3> MeshRenderer::outlinePoints() const {
    if (mesh == Mesh::Convex) {
        return convexPoints;
    }
    std::vector<glm::vec3> unit;
    switch (mesh) {
        case Mesh::Cube:
            for (int i = 0; i < 8; ++i) {
                // Bits 0, 1 and 2 of i pick the side in x, y and z: i = 5 gives (0.5, -0.5, 0.5).
                unit.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                                  (i & 4) ? 0.5f : -0.5f);
            }
            break;
        case Mesh::Quad:
            for (int i = 0; i < 4; ++i) {
                unit.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, 0.0f);
            }
            break;
        case Mesh::Sphere:
            addSphere(unit, 0.5f, 0.0f, 0);
            break;
        case Mesh::Capsule:
            // The hull spans the gap between the two equator rings, so the straight side needs no
            // points.
            addSphere(unit, 0.5f, 0.5f, 1);
            addSphere(unit, 0.5f, -0.5f, -1);
            break;
        case Mesh::Cylinder:
            addRing(unit, 0.5f, 1.0f);
            addRing(unit, 0.5f, -1.0f);
            break;
        case Mesh::Convex:
            break;
    }
    for (glm::vec3& p : unit) {
        p = meshCenter + p * meshSize;
    }
    return unit;
}

}  // namespace glintmoor
