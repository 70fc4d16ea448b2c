#include "app/GameLaunch.h"

#include <memory>
#include <optional>
#include <string>

#include "app/DebugPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "game/core/GameSession.h"
#include "game/core/LevelManager.h"
#include "game/core/RemoteConfig.h"
#include "game/setup/GameSetup.h"
#include "sdk/ProgressionAnalyticsSdk.h"

namespace glintmoor {

void GameLaunch::writePrefs(const CommandLine& options) {
    KeyValueStore& store = KeyValueStore::shared();
    for (const CommandLine::Pref& pref : options.prefs) {
        // The command line and the script were checked when they were read.
        std::string error;
        if (std::optional<DebugPrefs::Value> value =
                DebugPrefs::check(pref.key, pref.value, error)) {
            DebugPrefs::write(store, pref.key, *value);
        } else {
            Log::error("prefs: " + error);
        }
    }
}

void GameLaunch::pinRemote(const CommandLine& options) {
    if (!options.recordedRemote) {
        return;
    }
    // A recorded run knew only the record it started with: nothing is downloaded.
    Settings::instance().set("net.offline", true);
    if (std::optional<RemoteConfig> record = RemoteConfig::parse(*options.recordedRemote)) {
        RemoteConfig::setInstance(std::make_shared<RemoteConfig>(std::move(*record)));
    } else {
        Log::error("vrd the recording's remote settings do not read; the built-in ones apply");
        RemoteConfig::setInstance(std::make_shared<RemoteConfig>());
    }
}

bool GameLaunch::start(Engine& engine, const CommandLine& options) {
    // The game is the engine's from here on: everything below (the saved-game keys, the pinned
    // remote record, the set-up) is this session's.
    GameSession::open(engine);
    writePrefs(options);
    pinRemote(options);
    if (!GameSetup::init()) {
        return false;
    }
    if (options.hand) {
        // What the debug tools do to start a run straight in a level scene.
        LevelManager& levels = LevelManager::Instance();
        levels.handType = *options.hand;
        levels.finishSmallLevelCount = 0;
        levels.theme = Random::range(1, 3);
    }
    const std::string first = options.scene.empty()
                                  ? Settings::instance().getString("game.firstScene", "Sandbox")
                                  : options.scene;
    if (!options.scene.empty()) {
        // Starting past the splash screen skips its set-up; do it here so progression events
        // are still reported.
        ProgressionAnalyticsSdk::instance().initialize();
    }
    return engine.scenes().loadSceneNow(first);
}

}  // namespace glintmoor
