/*
 * Refuses the move hand's grab, calling onNoAction() on the object's Enemy2 at each check.
 */
#include "game/hands/HandDealMoveEnemy2.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

bool HandDealMoveEnemy2::checkMove() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
    return false;
}

}  // namespace glintmoor
