#include "game/core/GameSetup.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/EngineTypes.h"
#include "game/core/DestroyOnEditor.h"
#include "game/core/DontDestroy.h"
#include "game/core/HelpManager.h"

namespace glintmoor {

void GameSetup::registerTypes() {
    ComponentRegistry& registry = ComponentRegistry::instance();
    EngineTypes::registerAll(registry);
    // A new game component adds its line here.
    DontDestroy::registerType(registry);
    DestroyOnEditor::registerType(registry);
    registry.add<HelpManager>("HelpManager");
}

bool GameSetup::init() {
    registerTypes();
    bool ok = ContentLoader::loadProject();
    ContentLoader::install();
    return ok;
}

}  // namespace glintmoor
