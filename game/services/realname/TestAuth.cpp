#include "game/services/realname/TestAuth.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/realname/CNAuthManager.h"

namespace glintmoor {

void TestAuth::registerType(ComponentRegistry& registry) {
    registry.add<TestAuth>("TestAuth").field("cNAuthManager", &TestAuth::cNAuthManager);
}

void TestAuth::awake() {
    if (CNAuthManager* manager = cNAuthManager.get()) {
        manager->setCADPA(CNAuthManager::CADPA::sixteen);
    }
}

}  // namespace glintmoor
