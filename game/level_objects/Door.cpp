#include "game/level_objects/Door.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

void Door::registerType(ComponentRegistry& registry) {
    registry.add<Door>("Door").field("animator", &Door::animator);
}

void Door::awake() {
    if (!animator) {
        animator = gameObject().getComponentInChildren<Animator>(true);
    }
    if (animator) {
        animator->setEnabled(false);
    }
}

void Door::onWin(GameObject& /*man*/) {
    if (animator) {
        animator->setEnabled(true);
    }
}

}  // namespace glintmoor
