/*
 * On awake, passes the sixteen rating to the referenced manager; an empty reference is skipped.
 */
#include "game/services/realname/TestAuth.h"

#include "game/services/realname/CNAuthManager.h"

namespace glintmoor {

void TestAuth::awake() {
    if (CNAuthManager* manager = cNAuthManager.get()) {
        manager->setCADPA(CNAuthManager::CADPA::sixteen);
    }
}

}  // namespace glintmoor
