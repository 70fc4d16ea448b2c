#include "game/hands/HandDealIceEnemy2.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealIceEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealIceEnemy2, HandDealIce>("HandDealIceEnemy2");
}

void HandDealIceEnemy2::toIce() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
}

}  // namespace glintmoor
