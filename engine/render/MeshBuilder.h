#pragma once

#include <glm/glm.hpp>
#include <span>

#include "engine/render/MeshData.h"

namespace glintmoor {

// The shapes MeshRenderer draws, at their unit sizes: flat-shaded cube and quad, smooth round
// shapes, and flat-shaded convex hulls.
class MeshBuilder {
public:
    static MeshData cube();      // side 1
    static MeshData sphere();    // diameter 1
    static MeshData capsule();   // height 2, radius 0.5, along y
    static MeshData cylinder();  // height 2, radius 0.5, along y
    static MeshData quad();      // side 1 in the xy plane, facing -z
    // Empty when the points span no volume.
    static MeshData convexHull(std::span<const glm::vec3> points);
};

}  // namespace glintmoor
