/*
 * Holds the loading screen until its start-up tasks have ended, then opens the game. The minimum
 * wait and the settings refresh run side by side and both report to onEventFinish, which counts
 * them. The last one leads to startGame, either directly or through the real-name screen when that
 * setting is on.
 */
#include "game/scenes/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/data/Resources.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "game/core/PrefManager.h"
#include "game/core/RemoteConfig.h"
#include "game/services/ads/AdsManager.h"
#include "game/services/realname/CNAuthManager.h"
#include "game/services/remote/RemoteConfigLoader.h"

namespace glintmoor {

void LoadingController::awake() {
    BaseController::awake();
    Application::setTargetFrameRate(60);
    // The whole game follows one finger.
    Application::setMultiTouchEnabled(false);
}

void LoadingController::start() {
    checkClientVersion();
    attachTimer(minimumWait, [this] { onEventFinish(); });
    refreshRemoteConfig();
}

void LoadingController::checkClientVersion() {
    KeyValueStore& store = KeyValueStore::shared();
    std::string stored = store.getString(versionKey, "");
    std::string running = Application::version();
    // No stored version means a first run, and just then is the install time recorded; a later
    // version change updates the stored version alone.
    if (stored.empty()) {
        PrefManager::setUserInstallTime();
        store.setString(versionKey, running);
    } else if (stored != running) {
        store.setString(versionKey, running);
    }
}

void LoadingController::refreshRemoteConfig() {
    // The refresh outlives this screen if the scene changes under it; then nobody is told.
    Ref<LoadingController> self(this);
    RemoteConfigLoader::refresh([self] {
        if (LoadingController* controller = self.get()) {
            controller->onEventFinish();
        }
    });
}

void LoadingController::onEventFinish() {
    // With eventCount at 2, the first call stops here and the second goes on. The test is for
    // equality, so a further call would not start the game again. eventCount has to match the
    // number of tasks that start launches.
    if (++eventFinishCount != eventCount) {
        return;
    }
    if (!Settings::instance().getBool(realNameSetting, false)) {
        startGame();
        return;
    }
    // The China build asks for consent and real-name verification before play, with the policy
    // values of the remote settings that the refresh just brought (or the cached ones).
    GameObject* screen = Resources::instantiate(realNameTemplate);
    CNAuthManager* auth = screen != nullptr ? screen->getComponent<CNAuthManager>() : nullptr;
    if (auth == nullptr) {
        std::string message = "vrd the real-name screen ";
        message.append(realNameTemplate).append(" is missing; the game starts without it");
        Log::error(message);
        startGame();
        return;
    }
    std::shared_ptr<RemoteConfig> config = RemoteConfig::Instance();
    Ref<LoadingController> self(this);
    // An absent list is passed as an empty one. The callback holds a reference that is checked
    // first, since this screen may be gone by the time verification ends.
    auth->DoProgress2(config->isForceShiming != 0,
                      config->fangjia.value_or(std::vector<std::string>{}), config->shimingCity,
                      [self] {
                          if (LoadingController* controller = self.get()) {
                              controller->startGame();
                          }
                      });
}

void LoadingController::startGame() {
    AdsManager::Instance().check();
    Engine::current().scenes().loadScene("Compose");
}

}  // namespace glintmoor
