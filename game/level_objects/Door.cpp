/*
 * Switches the animator off at awake, searching the children only when none is set, and on again
 * at the win.
 */
#include "game/level_objects/Door.h"

#include "engine/anim/Animator.h"

namespace glintmoor {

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
