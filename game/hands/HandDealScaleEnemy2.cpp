/*
 * Refuses shrinking, calling onNoAction() on the object's Enemy2 at each check HandScale makes.
 */
#include "game/hands/HandDealScaleEnemy2.h"

#include "engine/core/GameObject.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

bool HandDealScaleEnemy2::checkScale() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
    return false;
}

}  // namespace glintmoor
