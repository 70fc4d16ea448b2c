#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class ComponentRegistry;
class GameObject;

// The root of a stroke drawn by the draw hand: joints and bars held in place while the stroke is
// open, then one physical body in the play plane once it is closed.
class DrawObj : public Component {
public:
    static constexpr float bodyMass = 100.0f;
    // Below this a drag step has no length to lay a bar along; its joint still marks the point.
    static constexpr float minBarLength = 1e-4f;

    static void registerType(ComponentRegistry& registry);

    // A bar; its local x axis is the bar's length.
    ResourcePath cubePrefab;
    // A joint, placed at every point of the stroke.
    ResourcePath cylinderPrefab;
    glm::vec3 lastPos{0.0f};

    void drawStart(glm::vec3 pos);
    void addPosition(glm::vec3 pos);
    // Closes the stroke: one body of all its pieces, which then block strokes and rays as any
    // other level object.
    void active();

private:
    GameObject* addJoint(const glm::vec3& pos);

    bool closed_ = false;
};

}  // namespace glintmoor
