/*
 * Builds the ad screens from engine objects and keeps the full-screen one in step with
 * AdMediationSdk. Each builder returns its root object to the caller. The page's component then
 * reads the SDK's showing() in update() to write the countdown and reveal the close button, which
 * does no more than call closeAd(). The last full-screen page built is remembered in one static
 * reference, and fullScreenShowing() answers from it.
 */
#include "sdk/AdPlaceholder.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ticks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/AdMediationSdk.h"

namespace glintmoor {
namespace {

RectTransform* rectOf(GameObject* object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                      glm::vec2 position, glm::vec2 size) {
    auto* rect = object->addComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// Centred on its parent, with a box 1.6 times as tall as the font size: 40 gives 64, 110 gives
// 176.
Text* label(GameObject* parent, const char* name, const std::string& text, float size,
            glm::vec2 position) {
    GameObject* object = GameObject::create(name, &parent->transform());
    rectOf(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {900.0f, size * 1.6f});
    auto* t = object->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return t;
}

}  // namespace

GameObject* AdPlaceholder::build(bool rewarded) {
    GameObject* root = GameObject::create("AdPlaceholder");
    root->addComponent<Canvas>()->sortingOrder = sortingOrder;
    rectOf(root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* page = root->addComponent<Image>();
    page->color = {0.05f, 0.05f, 0.08f, 0.96f};
    page->raycastTarget = true;

    label(root, "Title", rewarded ? "Rewarded video" : "Advertisement", 72.0f, {0.0f, 200.0f});
    label(root, "Note", "A stand-in for the ad network", 40.0f, {0.0f, 90.0f});
    auto* component = root->addComponent<AdPlaceholder>();
    component->countdown = label(root, "Countdown", "", 110.0f, {0.0f, -120.0f});

    GameObject* close = GameObject::create("Close", &root->transform());
    // Both anchors sit in the top right corner, so the negative offsets move the button inwards.
    rectOf(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-110.0f, -110.0f}, {140.0f, 140.0f});
    auto* plate = close->addComponent<Image>();
    plate->sprite = "UI/Pictures/panel";
    plate->type = Image::Type::Sliced;
    plate->color = {0.3f, 0.3f, 0.34f, 1.0f};
    close->addComponent<Button>()->onClick.addListener(
        [] { AdMediationSdk::instance().closeAd(); });
    label(close, "X", "X", 70.0f, {0.0f, 0.0f});
    close->setActive(false);
    component->closeButton = close;
    // Run once by hand so that the countdown has its text from the start. This needs the SDK's
    // showing() to be set before build() is called; otherwise update() returns early and the label
    // stays empty.
    component->update();
    // A later page replaces this reference. The banner is not recorded, so it does not count as a
    // full-screen ad.
    page_() = root;
    return root;
}

Ref<GameObject>& AdPlaceholder::page_() {
    static Ref<GameObject> page;
    return page;
}

bool AdPlaceholder::fullScreenShowing() {
    GameObject* page = page_().get();
    // A page being destroyed counts as gone at once, even while the reference still reaches it.
    return page != nullptr && !page->isDestroying();
}

GameObject* AdPlaceholder::buildBanner() {
    GameObject* root = GameObject::create("AdBanner");
    // One below the full-screen page, 2999 against 3000, so that the page covers the banner.
    root->addComponent<Canvas>()->sortingOrder = sortingOrder - 1;
    GameObject* strip = GameObject::create("Strip", &root->transform());
    // With the pivot in the middle, an offset of 80 makes the 160-high strip start exactly at the
    // bottom edge.
    auto* rect = rectOf(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, bannerHeight / 2.0f},
                        {0.0f, bannerHeight});
    rect->pivot = {0.5f, 0.5f};
    auto* image = strip->addComponent<Image>();
    image->color = {0.0f, 0.0f, 0.0f, 1.0f};
    image->raycastTarget = true;
    Text* text = label(strip, "Label", "Ad banner", 44.0f, {0.0f, 0.0f});
    text->color = {0.85f, 0.85f, 0.85f, 1.0f};
    return root;
}

void AdPlaceholder::update() {
    const auto& showing = AdMediationSdk::instance().showing();
    if (!showing) {
        return;
    }
    // The SDK's own clock: the close button shows on the frame the SDK counts the ad watched.
    double left = showing->watchedAt - Ticks::toSeconds(Engine::current().realtimeTicks());
    bool done = left <= 0.0;
    if (Text* t = countdown.get()) {
        // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1. A 0 is not displayed, because
        // the text goes blank once nothing is left.
        t->text = done ? "" : std::to_string(static_cast<int>(std::ceil(left)));
    }
    if (GameObject* close = closeButton.get()) {
        close->setActive(done);
    }
}

}  // namespace glintmoor
