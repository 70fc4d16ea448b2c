#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

class Collider;
class ComponentRegistry;
class Material;
class Rigidbody;

// A water volume: drowns characters, floats loose bodies, and freezes solid under the ice beam,
// locking in whatever floats in it.
class Water : public HandDealIce {
public:
    static constexpr float g = 9.81f;
    static constexpr float density = 1.0f;
    // How far from the rim a drowned character goes under.
    static constexpr float rimMargin = 0.45f;

    static void registerType(ComponentRegistry& registry);

    float waterDrag = 5.0f;
    Ref<GameObject> waterTop;
    std::shared_ptr<Material> iceMat;
    bool isIce = false;
    std::vector<Ref<Rigidbody>> objInWater;

    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void toIce() override;

private:
    void applyBuoyancy(Rigidbody& body) const;
    float inside(const GameObject& object) const;
};

}  // namespace glintmoor
