/*
 * Ties component classes to the names and fields under which the registry knows them.
 * registerAll() is the entry point: it calls the registerType() functions defined here and adds
 * the remaining classes itself.
 */
#include "game/core/CoreTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/core/BaseController.h"
#include "game/core/DestroyOnEditor.h"
#include "game/core/DontDestroy.h"
#include "game/core/HelpManager.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/core/Splash.h"

namespace glintmoor {

void BaseController::registerType(ComponentRegistry& registry) {
    // The registered names are string literals, so renaming a C++ member does not change the name
    // the registry holds.
    registry.add<BaseController>("BaseController")
        .field("DontDestroy", &BaseController::DontDestroy)
        .field("enableMusic", &BaseController::enableMusic);
}

void DestroyOnEditor::registerType(ComponentRegistry& registry) {
    registry.add<DestroyOnEditor>("DestroyOnEditor");
}

void DontDestroy::registerType(ComponentRegistry& registry) {
    registry.add<DontDestroy>("DontDestroy");
}

void Splash::registerType(ComponentRegistry& registry) {
    registry.add<Splash>("Splash");
}

void CoreTypes::registerAll(ComponentRegistry& registry) {
    DontDestroy::registerType(registry);
    DestroyOnEditor::registerType(registry);
    // Added directly, with no fields.
    registry.add<HelpManager>("HelpManager");
    BaseController::registerType(registry);
    Splash::registerType(registry);
    // add() returns the new entry, and registerFields() receives it to attach the cover's fields,
    // so the class is added before its fields are.
    SceneAnimCoverManager::registerFields(
        registry.add<SceneAnimCoverManager>("SceneAnimCoverManager"));
    SceneAnimCoverManager2::registerFields(
        registry.add<SceneAnimCoverManager2>("SceneAnimCoverManager2"));
}

}  // namespace glintmoor
