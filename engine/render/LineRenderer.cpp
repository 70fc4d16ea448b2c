/*
 * Stores a line's points and converts them to world space when they are kept local to the object.
 */
#include "engine/render/LineRenderer.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace glintmoor {

void LineRenderer::setPositionCount(int count) {
    assert(count >= 0 && "a line cannot have fewer than no points");
    // Existing points survive and new ones start at the origin; going from 5 to 3 drops the last
    // two.
    positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0.0f));
}

void LineRenderer::setPosition(int index, const glm::vec3& position) {
    assert(index >= 0 && index < positionCount() && "line point index out of range");
    if (index >= 0 && index < positionCount()) {
        positions[static_cast<std::size_t>(index)] = position;
    }
}

glm::vec3 LineRenderer::getPosition(int index) const {
    assert(index >= 0 && index < positionCount() && "line point index out of range");
    // Where asserts are compiled out, a bad index reads as the origin.
    if (index < 0 || index >= positionCount()) {
        return glm::vec3(0.0f);
    }
    return positions[static_cast<std::size_t>(index)];
}

glm::vec3 LineRenderer::worldPosition(int index) const {
    glm::vec3 p = getPosition(index);
    return useWorldSpace ? p : transform().transformPoint(p);
}

}  // namespace glintmoor
