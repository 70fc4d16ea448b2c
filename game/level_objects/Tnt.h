#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class ComponentRegistry;

// An explosive: blows up on a hard knock or when set on fire, killing every character near it.
class Tnt : public Component {
public:
    static constexpr float explodeForce = 2000.0f;
    static constexpr float blastRadius = 3.0f;
    // The blast sphere starts this far behind the play plane and sweeps through it.
    static constexpr float blastBackOffset = 2.0f;
    // A release later than this after the last drag step is a drop, not a throw.
    static constexpr float throwWindow = 0.2f;

    static void registerType(ComponentRegistry& registry);

    ResourcePath effectPrefab;
    float explodeTriggerSpeed = 5.0f;
    std::vector<glm::vec3> cachePos;
    // Real seconds to the tick: a throw's speed divides by the gap of two of them.
    std::vector<double> cacheTime;

    void onCollisionEnter(const Collision& collision) override;

    void explode();
    void onDragBegin(const glm::vec3& pos);
    void onDrag(const glm::vec3& pos);
    void onDragEnd();

private:
    bool exploded_ = false;
};

}  // namespace glintmoor
