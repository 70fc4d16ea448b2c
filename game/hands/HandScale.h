#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class ComponentRegistry;
class Hovl_Laser2_new;

// The zoom-in hand: while the finger is down, whatever its ray meets first shrinks, if it can,
// down to a floor of its initial size and is held still; the man's lock is opened.
class HandScale : public Hand {
public:
    // An object shrinks while its x scale is above this share of its initial x scale...
    static constexpr float minScale = 0.6f;
    // ...by this share of its initial x scale per second, on every axis alike.
    static constexpr float scaleSpeed = 0.6f;

    static void registerType(ComponentRegistry& registry);

    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    bool inDrag = false;
    Ref<Hovl_Laser2_new> laser;

    // Tests every frame once all updates have moved things, so a target that moves into the
    // beam is reached at once.
    void lateUpdate() override;

    void onPointerDown(const PointerEvent& touch) override;
    void onDrag(const PointerEvent& touch) override;
    void onPointerUp(const PointerEvent& touch) override;

    void updateDir(glm::vec3 finger);
    void dismissLine();
};

}  // namespace glintmoor
