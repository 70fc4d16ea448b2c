/*
 * Shows the material's icon and name at start and closes when a rewarded video carrying its own
 * tag completes.
 */
#include "game/ui/dialogs/DialogNewSource.h"

#include "game/core/ComposeManager.h"
#include "game/services/ads/AdsManager.h"

namespace glintmoor {
void DialogNewSource::awake() {
    Dialog::awake();
    AdsManager::Instance().onRewardVideoComplete.add(
        this, [this](const std::string& source) { onRewardVideo(source); });
}

void DialogNewSource::onDestroy() {
    // Null when there is no ads manager, in which case there is no subscription to remove.
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.removeOwner(this);
    }
}

void DialogNewSource::start() {
    Dialog::start();
    if (shortcutImg) {
        shortcutImg->setSprite("SourceUI/icon-" + HandSourceName(handSource));
    }
    if (sourceName) {
        sourceName->text = ComposeManager::Instance().getSourceDesc(handSource);
    }
    revealAfter(closeBtn, closeBtnDelay, true);
}

void DialogNewSource::onRewardVideo(const std::string& source) {
    // Completions are matched by tag, and a dialog already being destroyed is not closed again.
    if (source == videoFrom && !isDestroying()) {
        Close();
    }
}

}  // namespace glintmoor
