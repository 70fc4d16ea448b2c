#include "game/hands/HandDealMoveEnemy2.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealMoveEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealMoveEnemy2, HandDealMove>("HandDealMoveEnemy2");
}

bool HandDealMoveEnemy2::checkMove() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
    return false;
}

}  // namespace glintmoor
