/*
 * Brings up the ad-mediation SDK from a component that survives scene loads, then chains two
 * further SDKs behind its ready report. The engine calls awake and start, start calls init, and
 * init registers onSdkInitialized before launching the SDK. That callback hands its work to the
 * main thread, where the attribution SDK starts first and the social SDK follows.
 */
#include "game/services/ads/MaxInitController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Settings.h"
#include "game/core/Util.h"
#include "sdk/AdMediationSdk.h"
#include "sdk/AttributionSdk.h"
#include "sdk/SocialSdk.h"

namespace glintmoor {

void MaxInitController::awake() {
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void MaxInitController::start() {
    init();
}

void MaxInitController::init() {
    AdMediationSdk& sdk = AdMediationSdk::instance();
    // One start per run: a second controller (a scene that places one again) leaves it be.
    if (sdk.isInitializeCalled()) {
        return;
    }
    // The handler, key and user id go in before initialize(), so a quick ready report finds its
    // handler set. The handler is static and does not depend on this controller still being alive.
    sdk.setInitializedHandler(&MaxInitController::onSdkInitialized);
    sdk.setSdkKey(SdkKey);
    sdk.setUserId(getUserID());
    sdk.initialize();
}

std::string MaxInitController::getUserID() {
    KeyValueStore& store = KeyValueStore::shared();
    if (store.hasKey(userIdKey)) {
        return store.getString(userIdKey);
    }
    std::string id = std::to_string(Util::GetCurrentTimeInMills());
    // Stored at once, so the next call returns this same id instead of a newer time.
    store.setString(userIdKey, id);
    return id;
}

void MaxInitController::onSdkInitialized() {
    MainThreadDispatcher::instance().post([] {
        Log::error("vrd max sdk initialized");
        // The attribution SDK's component lives on an object of its own that survives scenes.
        GameObject* holder = GameObject::create("AttributionSdk");
        Engine::current().scenes().dontDestroyOnLoad(*holder);
        AttributionSdk::instance().start(
            Settings::instance().getString("ads.attribution.appToken"));
        SocialSdk& social = SocialSdk::instance();
        // An SDK already initialized is activated directly; otherwise activation waits for the
        // init callback.
        if (social.isInitialized()) {
            social.activateApp();
        } else {
            social.init([] { SocialSdk::instance().activateApp(); });
        }
    });
}

}  // namespace glintmoor
