#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class ComponentRegistry;

// What the fire beam does to an object: it burns once, with an effect, and is gone half a second
// later; the companion is not removed, but burning him fails the level.
class HandDealFire : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath fireEffectPrefab;
    Ref<GameObject> effectPos;
    float destroyTime = 0.5f;
    bool fired = false;

    virtual void onFire();
};

}  // namespace glintmoor
