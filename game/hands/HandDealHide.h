#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class ComponentRegistry;

// What the hide beam does to an object: it vanishes at once, with an effect; the companion does
// not vanish, but hiding him fails the level.
class HandDealHide : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    ResourcePath effectPrefab;
    Ref<GameObject> effectAnchor;

    // No once-only guard: every ray test that meets the object repeats it.
    virtual void onHide();
};

}  // namespace glintmoor
