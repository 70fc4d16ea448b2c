#include "game/services/ads/AdsManager.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "game/ui/sound/SoundManager.h"

namespace glintmoor {

AdsManager* AdsManager::instance_ = nullptr;

AdsManager& AdsManager::Instance() {
    if (instance_ == nullptr) {
        GameObject* object = GameObject::create("AdsManager");
        Engine::current().scenes().dontDestroyOnLoad(*object);
        object->addComponent<AdsManager>();
    }
    assert(instance_ != nullptr && "the AdsManager object must be active");
    return *instance_;
}

void AdsManager::awake() {
    instance_ = this;
}

void AdsManager::onDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void AdsManager::check() {}

bool AdsManager::isRewardVideoReady() const {
    return false;
}

bool AdsManager::showRewardVideo(const std::string& from) {
    Log::error("vrd AdsManager.showRewardVideo(" + from + "): no rewarded video is ready");
    return false;
}

bool AdsManager::showInterstitial(const std::string& from) {
    Log::error("vrd AdsManager.showInterstitial(" + from + "): no interstitial is ready");
    return false;
}

void AdsManager::onRewardVideoComplete1() {
    rewarded = true;
}

void AdsManager::onRewardVideoClose1() {
    // The close is told first, the reward after it, each on the main thread.
    MainThreadDispatcher& dispatcher = MainThreadDispatcher::instance();
    Ref<AdsManager> self(this);
    std::string from = videoFrom;
    dispatcher.post([self, from] {
        if (!self) {
            return;
        }
        self->onRewardVideoClose.invoke(from);
        SoundManager::Instance().resumeBg();
        Time::setTimeScale(self->TimeScalePre);
    });
    if (rewarded) {
        rewarded = false;
        if (!onRewardVideoComplete.empty()) {
            dispatcher.post([self, from] {
                if (self) {
                    self->onRewardVideoComplete.invoke(from);
                }
            });
        }
    }
}

}  // namespace glintmoor
