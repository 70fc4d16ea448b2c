/*
 * Spawns the effect if one is set, then either reports failure through Help or destroys the
 * object.
 */
#include "game/hands/HandDealHide.h"

#include "engine/data/Resources.h"
#include "game/level_objects/Help.h"

namespace glintmoor {

void HandDealHide::onHide() {
    if (!effectPrefab.empty()) {
        if (GameObject* effect = Resources::instantiate(effectPrefab.path)) {
            const Transform& anchor = effectAnchor ? effectAnchor->transform() : transform();
            effect->transform().setPosition(anchor.position());
        }
    }
    // Tested before the destroy, since the early return is what keeps the companion.
    if (Help* help = gameObject().getComponent<Help>()) {
        help->onFail();
        return;
    }
    Object::destroy(&gameObject());
}

}  // namespace glintmoor
