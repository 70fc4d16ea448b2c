#include "game/hands/HandDealFire.h"

#include "engine/data/Resources.h"
#include "game/level_objects/Help.h"

namespace glintmoor {

void HandDealFire::onFire() {
    // The beam tests on every drag step; the object burns only on the first.
    if (fired) {
        return;
    }
    fired = true;
    if (!fireEffectPrefab.empty()) {
        if (GameObject* effect = Resources::instantiate(fireEffectPrefab.path)) {
            const Transform& anchor = effectPos ? effectPos->transform() : transform();
            effect->transform().setPosition(anchor.position());
        }
    }
    if (Help* help = gameObject().getComponent<Help>()) {
        help->onFail();
        return;
    }
    Object::destroy(&gameObject(), destroyTime);
}

}  // namespace glintmoor
