#include "game/hands/HandDealFireEnemy2.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealFireEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealFireEnemy2, HandDealFire>("HandDealFireEnemy2");
}

void HandDealFireEnemy2::onFire() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
}

}  // namespace glintmoor
