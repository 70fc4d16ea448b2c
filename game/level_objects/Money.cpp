/*
 * Pays the coin's bonus into the level the first time the man touches it, then shows the effect,
 * if one is set, and removes the coin.
 */
#include "game/level_objects/Money.h"

#include "engine/data/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelPlay.h"
#include "game/core/Vibration.h"
#include "game/level_objects/Man.h"

namespace glintmoor {

void Money::onTriggerEnter(Collider& other) {
    // The man is looked for among the parents too, so a collider on a child of his also collects
    // the coin.
    if (used || other.gameObject().getComponentInParent<Man>() == nullptr) {
        return;
    }
    used = true;
    if (LevelPlay* controller = LevelPlay::current()) {
        controller->bonusCoinCount += addCoinCount;
    }
    if (!dimissEffectPrefab.empty()) {
        Resources::instantiate(dimissEffectPrefab.path, transform().position(),
                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    Vibration::vibrateShortStrong();
    Object::destroy(&gameObject());
}

}  // namespace glintmoor
