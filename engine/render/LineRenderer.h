#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace glintmoor {

// A strip through a list of points, its width running from startWidth at the first point to
// endWidth at the last. The points are world positions with useWorldSpace, otherwise in the
// object's own frame.
class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(DrawKind::Line) {}

    std::vector<glm::vec3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    Color startColor;
    Color endColor;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin, or drops points from the end.
    void setPositionCount(int count);
    void setPosition(int index, const glm::vec3& position);
    glm::vec3 getPosition(int index) const;
    void setPositions(std::vector<glm::vec3> points) { positions = std::move(points); }

    glm::vec3 worldPosition(int index) const;
};

}  // namespace glintmoor
