/*
 * Keeps a rectangle's layout as it was at start and works out every later size and position from
 * that copy. updateStatus() does the work, once from start() and again after each scene load.
 */
#include "game/services/ads/BannerUIHelper.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ads/AdsManager.h"

namespace glintmoor {

void BannerUIHelper::awake() {
    sceneListener_ = Engine::current().scenes().addSceneLoadedListener(
        [this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void BannerUIHelper::onDestroy() {
    // The listener captures this, so it must not outlive the component.
    Engine::current().scenes().removeSceneLoadedListener(sceneListener_);
}

void BannerUIHelper::start() {
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
        laidPosition_ = rect->anchoredPosition;
        laidSize_ = rect->sizeDelta;
        offsetMin = rect->anchoredPosition - rect->sizeDelta * rect->pivot;
    }
    inited = true;
    updateStatus();
}

void BannerUIHelper::OnLevelFinishedLoading(const std::string& /*scene*/) {
    updateStatus();
}

void BannerUIHelper::updateStatus() {
    if (Engine::current().scenes().activeScene().name() == "Loading") {
        if (GameObject* bg = bannerBG.get()) {
            bg->setActive(false);
        }
        return;
    }
    // A scene can finish loading before start() has run. The laid-out size is still zero then, and
    // applying it would collapse the rectangle.
    if (!inited) {
        return;
    }
    AdsManager& ads = AdsManager::Instance();
    bool shown = ads.isbannerEnabled();
    if (GameObject* bg = bannerBG.get()) {
        bg->setActive(shown);
    }
    auto* rect = gameObject().getComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Moving the lower edge alone: the rect shrinks by the lift and its pivot follows.
    const float lift = shown ? static_cast<float>(ads.getBannerAdaptHeight()) : 0.0f;
    rect->sizeDelta = {laidSize_.x, laidSize_.y - lift};
    // With height 600, pivot 0.5 and lift 160, the height becomes 440 and the position rises by
    // 80: the lower edge moves up 160 and the upper edge stays put.
    rect->anchoredPosition = {laidPosition_.x, laidPosition_.y + lift * (1.0f - rect->pivot.y)};
}

}  // namespace glintmoor
