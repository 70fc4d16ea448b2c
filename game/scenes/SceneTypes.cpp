/*
 * Tells the component registry which fields and methods of the two scene controllers can be
 * reached by name, binding each string to its member.
 */
#include "game/scenes/SceneTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/scenes/GameController.h"
#include "game/scenes/LoadingController.h"

namespace glintmoor {

// The hand and guide references are left out, as the controller fills them itself while the level
// runs.
void GameController::registerType(ComponentRegistry& registry) {
    registry.add<GameController, BaseController>("GameController")
        .field("bonusTitle", &GameController::bonusTitle)
        .field("levelInfoGroup", &GameController::levelInfoGroup)
        .field("levelInfoPrefab", &GameController::levelInfoPrefab)
        .field("levelPassed", &GameController::levelPassed)
        .field("levelCurrent", &GameController::levelCurrent)
        .field("levelReady", &GameController::levelReady)
        .method("onPointerDown", &GameController::onPointerDown)
        .method("onDrag", &GameController::onDrag)
        .method("onPointerUp", &GameController::onPointerUp)
        .method("onReplay", &GameController::onReplay);
}

// eventFinishCount is not registered, being a running count that has to begin at 0; eventCount is,
// so a value set through the registry must still match the tasks started.
void LoadingController::registerType(ComponentRegistry& registry) {
    registry.add<LoadingController, BaseController>("LoadingController")
        .field("eventCount", &LoadingController::eventCount);
}

void SceneTypes::registerAll(ComponentRegistry& registry) {
    GameController::registerType(registry);
    LoadingController::registerType(registry);
}

}  // namespace glintmoor
