#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshSlicer.h"

namespace glintmoor {

class ComponentRegistry;
class LineRenderer;
class Sliceable;

// A fixed laser turret: the first time a character crosses its line at about waist height it
// fires once, cutting everyone on the line in two at the muzzle's height.
class LaserShooter : public Component {
public:
    static constexpr float sliceUpSpeed = 3.0f;
    // Sideways speed, away from the turret, of a tossed upper half: it lands beside the lower.
    static constexpr float halfDrift = 0.8f;
    static constexpr float canSlicePercent = 0.4f;
    static constexpr float flashLength = 30.0f;
    static constexpr float flashDuration = 0.2f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> shootAnchor;
    Ref<GameObject> shootFront;
    Ref<LineRenderer> laser;
    Ref<GameObject> readyEffectObj;
    Ref<GameObject> shootEffectObj;
    glm::vec3 direction{0.0f};
    bool shooted = false;
    std::vector<Ref<Sliceable>> targets;

    void start() override;
    void lateUpdate() override;

    bool canSlice(const GameObject& target, const glm::vec3& hitPos) const;
    void shoot(const std::vector<Ref<Sliceable>>& target);
    void onSliced(const MeshSlicer::Result& result);

private:
    Routine flash();
    Routine afterCut(MeshSlicer::Result result);

    int cutCount_ = 0;
};

}  // namespace glintmoor
