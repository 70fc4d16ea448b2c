#pragma once

#include "engine/core/Component.h"
#include "engine/data/ResourcePath.h"

namespace glintmoor {

class Collider;
class ComponentRegistry;

// A coin on the man's way: pays a bonus into the scene's coin count when he touches it, once.
class Money : public Component {
public:
    static constexpr int addCoinCount = 10;

    static void registerType(ComponentRegistry& registry);

    ResourcePath dimissEffectPrefab;
    bool used = false;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace glintmoor
