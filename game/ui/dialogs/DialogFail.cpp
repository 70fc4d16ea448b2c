#include "game/ui/dialogs/DialogFail.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"

namespace glintmoor {

void DialogFail::toHome() {
    if (SceneAnimCoverManager::Instance() != nullptr) {
        SceneAnimCoverManager::Instance()->LoadScene("Compose");
    } else {
        Log::error("vrd DialogFail.toHome: no large cover; loading Compose without it");
        Engine::current().scenes().loadScene("Compose");
    }
}

void DialogFail::onReplay() {
    const std::string level = Engine::current().scenes().activeScene().name();
    if (SceneAnimCoverManager2::Instance() != nullptr) {
        SceneAnimCoverManager2::Instance()->LoadScene(level);
    } else {
        Log::error("vrd DialogFail.onReplay: no light cover; reloading " + level + " without it");
        Engine::current().scenes().loadScene(level);
    }
}

}  // namespace glintmoor
