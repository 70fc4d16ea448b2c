#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class ComponentRegistry;
class Hovl_Laser_new1;
class Rigidbody;

// The move hand: grabs the first movable body in line with the finger, holds it still without
// gravity, carries it by the finger's displacement without pushing it through "Default"
// geometry, and drops it (or throws an explosive) when the finger is lifted.
class HandMove : public Hand {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    Ref<Rigidbody> dragTarget;
    glm::vec3 lastPos{0.0f};
    Ref<Hovl_Laser_new1> laser;

    bool isMoveHand() const override { return true; }

    void onPointerDown(const PointerEvent& touch) override;
    void onDrag(const PointerEvent& touch) override;
    void onPointerUp(const PointerEvent& touch) override;
    // Keeps the carried body hanging still between drag steps.
    void fixedUpdate() override;

    void onDown(bool fromOnDown);
    Rigidbody* getTouchObj();
    void updateHandLine();
    void dismissLine();
};

}  // namespace glintmoor
