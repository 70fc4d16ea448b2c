#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ResourcePath.h"
#include "game/hands/Hand.h"

namespace glintmoor {

class Hovl_Laser2_new;

// The fire hand: a particle beam that follows the finger; whatever its ray meets first is set on
// fire if it can burn, and the man's lock is opened.
class HandFire : public Hand {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath laserPrefab;
    Ref<GameObject> shootAnchor;
    Ref<GameObject> hand;
    Ref<Hovl_Laser2_new> laser;

    void onPointerDown() override;
    void onDrag() override;
    void onPointerUp() override;

    void updateDir();
    void check();
    void dismissLine();
};

}  // namespace glintmoor
