#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Renderer.h"

namespace glintmoor {

// A solid shape drawn with its materials: a primitive (unit sizes as a 3D editor makes them:
// a cube of side 1, a sphere of diameter 1, a capsule and a cylinder of height 2 and radius 0.5
// along y, a quad of side 1 in the xy plane facing -z) stretched by meshSize and moved by
// meshCenter in the object's own frame, or the convex hull of convexPoints.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(DrawKind::Mesh) {}

    enum class Mesh { Cube, Sphere, Capsule, Cylinder, Quad, Convex };

    Mesh mesh = Mesh::Cube;
    glm::vec3 meshCenter{0.0f};
    glm::vec3 meshSize{1.0f};
    std::vector<glm::vec3> convexPoints;  // object frame; Convex only

    // Points in the object's own frame whose convex hull is the shape (box corners, rings of
    // the round shapes, the convex points): what bounds and cuts work on.
    std::vector<glm::vec3> outlinePoints() const;
};

}  // namespace glintmoor
