#include "engine/render/ConvexHull.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace glintmoor {
namespace {

struct Face {
    ConvexHull::Triangle v;
    glm::vec3 normal{0.0f};
    float offset = 0.0f;
    bool alive = true;
};

// dot(normal, x) - offset is the signed distance of x from the face, positive on the side the
// winding faces. A face without area gets a zero normal and offset, so no point ever counts as
// being in front of it.
Face makeFace(std::span<const glm::vec3> p, int a, int b, int c) {
    Face f;
    f.v = {a, b, c};
    glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]);
    float length = glm::length(n);
    f.normal = length > 0.0f ? n / length : glm::vec3(0.0f);
    f.offset = glm::dot(f.normal, p[a]);
    return f;
}

float distanceToLine(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 ab = b - a;
    float length = glm::length(ab);
    return length > 0.0f ? glm::length(glm::cross(p - a, ab)) / length : glm::length(p - a);
}

}  // namespace

namespace {

// One pass at a tolerance (a share of the points' extent); nullopt when rounding made the faces
// seen from a point an inconsistent set, so that the faces multiply instead of forming a hull.
std::optional<std::vector<ConvexHull::Triangle>> buildWith(std::span<const glm::vec3> points,
                                                           float tolerance) {
    const int n = static_cast<int>(points.size());
    if (n < 4) {
        return std::vector<ConvexHull::Triangle>{};
    }
    glm::vec3 lo = points[0];
    glm::vec3 hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Tolerance relative to the size, so that tiny and huge shapes behave alike.
    const float eps = tolerance * glm::length(hi - lo);
    if (eps <= 0.0f || !std::isfinite(eps)) {
        return std::vector<ConvexHull::Triangle>{};
    }

    // A starting tetrahedron from points far apart, so that rounding does not tilt it.
    int i0 = 0;
    for (int i = 1; i < n; ++i) {
        if (points[i].x < points[i0].x) {
            i0 = i;
        }
    }
    auto farthest = [&](auto distance) {
        int best = -1;
        float bestDistance = eps;
        for (int i = 0; i < n; ++i) {
            float d = distance(points[i]);
            if (d > bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return best;
    };
    const int i1 = farthest([&](const glm::vec3& p) { return glm::length(p - points[i0]); });
    if (i1 < 0) {
        return std::vector<ConvexHull::Triangle>{};
    }
    const int i2 =
        farthest([&](const glm::vec3& p) { return distanceToLine(p, points[i0], points[i1]); });
    if (i2 < 0) {
        return std::vector<ConvexHull::Triangle>{};
    }
    const Face base = makeFace(points, i0, i1, i2);
    const int i3 = farthest(
        [&](const glm::vec3& p) { return std::abs(glm::dot(base.normal, p) - base.offset); });
    if (i3 < 0) {
        return std::vector<ConvexHull::Triangle>{};
    }

    std::vector<Face> faces;
    const glm::vec3 inside = (points[i0] + points[i1] + points[i2] + points[i3]) * 0.25f;
    auto addOutward = [&](int a, int b, int c) {
        Face f = makeFace(points, a, b, c);
        if (glm::dot(f.normal, inside) - f.offset > 0.0f) {
            f = makeFace(points, a, c, b);
        }
        faces.push_back(f);
    };
    addOutward(i0, i1, i2);
    addOutward(i0, i1, i3);
    addOutward(i0, i2, i3);
    addOutward(i1, i2, i3);

    std::set<std::pair<int, int>> edges;
    for (int i = 0; i < n; ++i) {
        if (i == i0 || i == i1 || i == i2 || i == i3) {
            continue;
        }
        const glm::vec3& p = points[i];
        edges.clear();
        bool anyVisible = false;
        for (Face& f : faces) {
            if (f.alive && glm::dot(f.normal, p) - f.offset > eps) {
                f.alive = false;
                anyVisible = true;
                for (int e = 0; e < 3; ++e) {
                    edges.emplace(f.v[e], f.v[(e + 1) % 3]);
                }
            }
        }
        if (!anyVisible) {
            continue;
        }
        // The horizon: edges of the removed faces whose neighbour across them stays.
        for (const auto& [a, b] : edges) {
            if (edges.count({b, a}) == 0) {
                faces.push_back(makeFace(points, a, b, i));
            }
        }
        std::erase_if(faces, [](const Face& f) { return !f.alive; });
        // A hull of n points has at most 2n - 4 faces; runs that rounding leaves a little
        // inconsistent have a few times that, while a broken one multiplies them with every
        // point until memory runs out (seen in the browser's maths on a sliced piece).
        if (faces.size() > static_cast<std::size_t>(16 * n + 64)) {
            return std::nullopt;
        }
    }

    std::vector<ConvexHull::Triangle> out;
    out.reserve(faces.size());
    for (const Face& f : faces) {
        out.push_back(f.v);
    }
    return out;
}

}  // namespace

std::vector<ConvexHull::Triangle> ConvexHull::build(std::span<const glm::vec3> points) {
    // A coarser tolerance merges the near-coplanar points that broke the first pass.
    for (float tolerance : {1e-5f, 1e-3f}) {
        if (std::optional<std::vector<Triangle>> hull = buildWith(points, tolerance)) {
            return std::move(*hull);
        }
    }
    Log::warning("ConvexHull: " + std::to_string(points.size()) +
                 " points make no consistent hull; the shape is left undrawn");
    return {};
}

}  // namespace glintmoor
