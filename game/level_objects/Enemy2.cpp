#include "game/level_objects/Enemy2.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void Enemy2::registerType(ComponentRegistry& registry) {
    registry.add<Enemy2>("Enemy2")
        .field("shootAnchor", &Enemy2::shootAnchor)
        .field("blood", &Enemy2::blood)
        .field("laser", &Enemy2::laser)
        .field("sight", &Enemy2::sight)
        .field("defenseEffect", &Enemy2::defenseEffect);
}

void Enemy2::onNoAction() {
    if (!canShowNoActionEffect) {
        return;
    }
    if (defenseEffect) {
        defenseEffect->setActive(true);
    }
    SoundManager::Instance().playSound(SoundManager::Sound::enemy2Defense);
    if (animator) {
        animator->setTrigger("defense");
    }
    canShowNoActionEffect = false;
    attachTimer(defenseDuration, [this] {
        if (animator) {
            animator->setTrigger("Idle");
        }
        if (defenseEffect) {
            defenseEffect->setActive(false);
        }
        canShowNoActionEffect = true;
    });
}

}  // namespace glintmoor
