#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace glintmoor {

class ComponentRegistry;

// The attention cue on the brush dialog's entrance: it plays "show" while the player can afford
// a random unlock and some normal brush is left to buy, "hide" otherwise.
class SkinEntranse : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<Animator> anim;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onCoinUpdate();
};

}  // namespace glintmoor
