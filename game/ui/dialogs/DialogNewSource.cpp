#include "game/ui/dialogs/DialogNewSource.h"

#include "game/core/ComposeManager.h"
#include "game/services/ads/AdsManager.h"

namespace glintmoor {
namespace {

funsig<std::string> rewardListener(DialogNewSource* self) {
    return funsig<std::string>::bind(self, &DialogNewSource::onRewardVideo);
}

}  // namespace

void DialogNewSource::awake() {
    Dialog::awake();
    AdsManager::Instance().onRewardVideoComplete.add(rewardListener(this));
}

void DialogNewSource::onDestroy() {
    if (AdsManager* ads = AdsManager::existing()) {
        ads->onRewardVideoComplete.remove(rewardListener(this));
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
    if (source == videoFrom && !isDestroying()) {
        Close();
    }
}

}  // namespace glintmoor
