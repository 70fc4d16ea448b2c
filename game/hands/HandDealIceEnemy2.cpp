/*
 * Forwards an ice hit to onNoAction() on the same object's Enemy2; without one nothing happens.
 */
#include "game/hands/HandDealIceEnemy2.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealIceEnemy2::toIce() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
}

}  // namespace glintmoor
