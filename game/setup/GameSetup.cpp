#include "game/setup/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/setup/EngineTypes.h"
#include "game/beams/BeamTypes.h"
#include "game/compose/ComposeTypes.h"
#include "game/core/CoreTypes.h"
#include "game/core/GameSession.h"
#include "game/core/SceneAnimCoverManager.h"
#include "game/core/SceneAnimCoverManager2.h"
#include "game/hands/HandTypes.h"
#include "game/level_objects/LevelObjectTypes.h"
#include "game/scenes/SceneTypes.h"
#include "game/services/ads/AdsTypes.h"
#include "game/services/analytics/AnalyticsTypes.h"
#include "game/services/prompts/PromptTypes.h"
#include "game/services/realname/RealNameTypes.h"
#include "game/services/remote/RemoteTypes.h"
#include "game/ui/CoinManager.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/dialogs/Dialog.h"
#include "game/ui/dialogs/DialogController.h"
#include "game/ui/dialogs/DialogTypes.h"
#include "game/ui/localization/LocalizationTypes.h"
#include "game/ui/sound/SoundTypes.h"

namespace glintmoor {

void GameSetup::registerTypes() {
    ComponentRegistry& registry = ComponentRegistry::instance();
    // One call per folder, each folder's own types in it. A type starts with the fields of its
    // base, so a folder comes after the folders whose classes its types derive from (a mistake
    // stops start-up with a registration error): the engine first, then the level framework,
    // the hands before the level objects (the gunman, the companion and the water are ice
    // receivers), the dialog framework before the buttons and dialogs of the other folders.
    EngineTypes::registerAll(registry);
    CoreTypes::registerAll(registry);
    SceneTypes::registerAll(registry);
    HandTypes::registerAll(registry);
    BeamTypes::registerAll(registry);
    LevelObjectTypes::registerAll(registry);
    DialogTypes::registerAll(registry);
    LocalizationTypes::registerAll(registry);
    SoundTypes::registerAll(registry);
    GameUiTypes::registerAll(registry);
    ComposeTypes::registerAll(registry);
    AnalyticsTypes::registerAll(registry);
    RemoteTypes::registerAll(registry);
    RealNameTypes::registerAll(registry);
    PromptTypes::registerAll(registry);
    AdsTypes::registerAll(registry);
}

bool GameSetup::init() {
    registerTypes();
    const std::vector<std::string>& wrong = ComponentRegistry::instance().registrationErrors();
    for (const std::string& error : wrong) {
        Log::error("setup: " + error);
    }
    if (!wrong.empty()) {
        return false;
    }
    // The managers the persistent object must carry, checked when the first scene makes it.
    GameSession& session = GameSession::current();
    session.require<CoinManager>("CoinManager");
    session.require<SceneAnimCoverManager>("SceneAnimCoverManager");
    session.require<SceneAnimCoverManager2>("SceneAnimCoverManager2");
    session.dialogs.anyRevealing = [] { return Dialog::anyRevealing(); };
    session.dialogs.closeAll = [] {
        if (DialogController* dialogs = DialogController::instance()) {
            dialogs->closeAll();
        }
    };
    bool ok = ContentLoader::loadProject();
    ContentLoader::install();
    return ok;
}

}  // namespace glintmoor
