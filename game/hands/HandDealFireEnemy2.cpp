/*
 * Replaces the base burn entirely: fired is never set, so repeated calls reach onNoAction each
 * time.
 */
#include "game/hands/HandDealFireEnemy2.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealFireEnemy2::onFire() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
}

}  // namespace glintmoor
