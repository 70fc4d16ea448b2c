#pragma once

#include <array>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace glintmoor {

// The convex hull of a small set of points (a few dozen: the shapes content and cuts author),
// grown one point at a time. Each triangle indexes the input points and is wound so that
// cross(b - a, c - a) points out of the hull.
class ConvexHull {
public:
    using Triangle = std::array<int, 3>;

    // Empty when the points span no volume (fewer than four, or all on one plane).
    static std::vector<Triangle> build(std::span<const glm::vec3> points);
};

}  // namespace glintmoor
