/*
 * Leaves a lost level through one of two scene covers; replay takes the scene's name from the
 * engine, so no level is stored here.
 */
#include "game/ui/dialogs/DialogFail.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"

namespace glintmoor {

void DialogFail::toHome() {
    SceneAnimCoverManager::Instance()->LoadScene("Compose");
}

void DialogFail::onReplay() {
    const std::string level = Engine::current().scenes().activeScene().name();
    SceneAnimCoverManager2::Instance()->LoadScene(level);
}

}  // namespace glintmoor
