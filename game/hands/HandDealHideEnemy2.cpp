#include "game/hands/HandDealHideEnemy2.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Enemy2.h"

namespace glintmoor {

void HandDealHideEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealHideEnemy2, HandDealHide>("HandDealHideEnemy2");
}

void HandDealHideEnemy2::onHide() {
    if (Enemy2* enemy = gameObject().getComponent<Enemy2>()) {
        enemy->onNoAction();
    }
}

}  // namespace glintmoor
