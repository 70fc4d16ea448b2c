#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class Animator;
class ComponentRegistry;

// The exit door: its opening animation waits, switched off, until the man arrives.
class Door : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Animator> animator;

    void awake() override;
    void onWin(GameObject& man);
};

}  // namespace glintmoor
