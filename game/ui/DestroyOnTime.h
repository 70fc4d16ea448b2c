#pragma once

#include "engine/core/Component.h"

namespace glintmoor {

class ComponentRegistry;

// Destroys its object `time` seconds after its first frame (of real time when
// `inDependenceTimeScale`, so a paused game still clears its effects).
class DestroyOnTime : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    float time = 1.0f;
    bool inDependenceTimeScale = false;

    void start() override;
};

}  // namespace glintmoor
