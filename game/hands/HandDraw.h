#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class ComponentRegistry;
class DrawObj;
class Hovl_Laser_new1;

// The draw hand: the finger's path over free space becomes a stroke of joints and bars that
// stops just short of whatever lies in the way, and a solid body once the finger is lifted.
class HandDraw : public Hand {
public:
    // Each new point of a stroke stays this far from the obstacle it would have crossed.
    static constexpr float stopShort = 0.2f;

    static void registerType(ComponentRegistry& registry);

    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    ResourcePath drawObjPrefab;
    glm::vec3 lastPos{0.0f};
    Ref<Hovl_Laser_new1> laser;
    Ref<DrawObj> currentDrawObj;

    void onPointerDown(const PointerEvent& touch) override;
    void onDrag(const PointerEvent& touch) override;
    void onPointerUp(const PointerEvent& touch) override;

    void updateHandLine();
    bool isPointerOnCollider();
    void checkReleaseMan();
    void dismissLine();

private:
    void openStroke();
};

}  // namespace glintmoor
