#include "game/hands/HandHide.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hands/HandDealHide.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

void HandHide::registerType(ComponentRegistry& registry) {
    auto builder = registry.add<HandHide, Hand>("HandHide");
    addFields(builder);
}

void HandHide::applyPower(GameObject& target) {
    if (HandDealHide* receiver = target.getComponent<HandDealHide>()) {
        SoundManager::Instance().playSound(SoundManager::Sound::hideAttack);
        receiver->onHide();
    }
}

}  // namespace glintmoor
