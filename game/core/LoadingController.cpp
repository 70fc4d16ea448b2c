/*
 * Holds the game on the loading scene until its start-up steps have reported, then loads
 * "Compose". start() checks the stored client version, sets the minimum-wait timer and runs the
 * settings step. The last two each report to onEventFinish(), which counts them against
 * eventCount.
 */
#include "game/core/LoadingController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/PrefManager.h"
#include "game/services/ads/AdsManager.h"

namespace glintmoor {

void LoadingController::registerType(ComponentRegistry& registry) {
    registry.add<LoadingController, BaseController>("LoadingController")
        .field("eventCount", &LoadingController::eventCount);
}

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
    // No stored version means a first launch: the install time is set only here, and storing the
    // version keeps later launches out of this branch.
    if (stored.empty()) {
        PrefManager::setUserInstallTime();
        store.setString(versionKey, running);
    } else if (stored != running) {
        store.setString(versionKey, running);
    }
}

void LoadingController::refreshRemoteConfig() {
    // Without the download the game starts at once on the cached or built-in settings, as it
    // does on a phone without network.
    Log::error("vrd 无网络,不加载云配");
    onEventFinish();
}

void LoadingController::onEventFinish() {
    // With eventCount 2, the first report makes 1 and returns, the second makes 2 and loads the
    // scene. Testing for equality means a further report does not load it again.
    if (++eventFinishCount != eventCount) {
        return;
    }
    AdsManager::Instance().check();
    Engine::current().scenes().loadScene("Compose");
}

}  // namespace glintmoor
