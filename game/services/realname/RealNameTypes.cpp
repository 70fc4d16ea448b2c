#include "game/services/realname/RealNameTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/realname/CNAuthManager.h"
#include "game/services/realname/TestAuth.h"

namespace glintmoor {

void RealNameTypes::registerAll(ComponentRegistry& registry) {
    CNAuthManager::registerType(registry);
    TestAuth::registerType(registry);
}

}  // namespace glintmoor
