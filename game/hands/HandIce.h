#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class ComponentRegistry;
class Hovl_Laser_new1;

// The ice hand: a line beam from the tip of the arm to the finger; whatever its ray meets first
// is frozen if it can be, and the man's lock is opened.
class HandIce : public Hand {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    Ref<Hovl_Laser_new1> laser;

    void onPointerDown(const PointerEvent& touch) override;
    void onDrag(const PointerEvent& touch) override;
    void onPointerUp(const PointerEvent& touch) override;

    void updateDir(glm::vec3 finger);
    void check(glm::vec3 finger);
};

}  // namespace glintmoor
