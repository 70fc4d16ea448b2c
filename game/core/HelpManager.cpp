/*
 * Copies the remote "ads" switch into the session's flag, once on awake and again after each fetch
 * the listener hears of.
 */
#include "game/core/HelpManager.h"

#include "game/core/GameSession.h"
#include "sdk/RemoteSettingsSwitch.h"

namespace glintmoor {

bool& HelpManager::adsEnabled() {
    return GameSession::current().adsEnabled;
}

void HelpManager::awake() {
    readAdsSwitch();
    fetchedListener_ =
        RemoteSettingsSwitch::instance().addFetchedListener([this] { readAdsSwitch(); });
}

void HelpManager::onDestroy() {
    // The listener captures this, so it must go before the component does; 0 means none is held.
    if (fetchedListener_ != 0) {
        RemoteSettingsSwitch::instance().removeFetchedListener(fetchedListener_);
        fetchedListener_ = 0;
    }
}

void HelpManager::readAdsSwitch() {
    adsEnabled() = RemoteSettingsSwitch::instance().getBool("ads", true);
}

}  // namespace glintmoor
