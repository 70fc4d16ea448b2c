/*
 * Shows a short-lived message built entirely in code, with no template. show() reuses the live
 * toast or builds a canvas, a plate and a label, then restart() arms the timer that destroys the
 * whole object. GameSession holds the live instance: awake registers it there and onDestroy takes
 * it out, which is what lets current() find it.
 */
#include "game/services/ads/NoAdsTips.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameSession.h"
#include "game/core/LocalizationManager.h"

namespace glintmoor {

NoAdsTips* NoAdsTips::current() {
    return GameSession::findLive<NoAdsTips>();
}

void NoAdsTips::show() {
    if (current() == nullptr) {
        build()->addComponent<NoAdsTips>();
    }
    // Looked up again because awake has registered a newly added component by now; a toast already
    // on screen takes the same path.
    if (NoAdsTips* tips = current()) {
        tips->restart();
    }
}

GameObject* NoAdsTips::build() {
    GameObject* root = GameObject::create("NoAdsTips");
    root->addComponent<Canvas>()->sortingOrder = sortingOrder;

    GameObject* plate = GameObject::create("Plate", &root->transform());
    auto* rect = plate->addComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, -80.0f};
    rect->sizeDelta = {820.0f, 150.0f};
    auto* image = plate->addComponent<Image>();
    image->sprite = "UI/Pictures/panel";
    image->type = Image::Type::Sliced;
    image->color = {0.07f, 0.1f, 0.26f, 0.88f};
    // The plate is left out of hit testing, so it does not take taps itself.
    image->raycastTarget = false;

    GameObject* label = GameObject::create("Text", &plate->transform());
    auto* labelRect = label->addComponent<RectTransform>();
    labelRect->anchorMin = {0.0f, 0.0f};
    labelRect->anchorMax = {1.0f, 1.0f};
    labelRect->sizeDelta = {-40.0f, 0.0f};
    auto* text = label->addComponent<Text>();
    // The table's text in the player's language; the English one if the table lacks the key.
    const std::string localized = LocalizationManager::Instance().getLocalizeString(textKey);
    text->text = localized.empty() ? std::string(defaultText) : localized;
    text->fontSize = 52.0f;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    return root;
}

std::string NoAdsTips::text() const {
    // The path repeats the object names given in build(); renaming either object there makes this
    // return an empty string.
    Transform* label = transform().find("Plate/Text");
    Text* found = label != nullptr ? label->gameObject().getComponent<Text>() : nullptr;
    return found != nullptr ? found->text : std::string();
}

void NoAdsTips::awake() {
    GameSession::current().setLive(this);
}

void NoAdsTips::onDestroy() {
    GameSession::clearLive(this);
}

void NoAdsTips::restart() {
    // Without the cancel, the earlier timer would still fire: asked at 0 s and again at 1.5 s, the
    // toast would vanish at 2 s instead of 3.5 s.
    hideTimer_.cancel();
    // Real time: the tip must go away even while an ad has frozen the game.
    hideTimer_ = attachTimer(
        showSeconds, [this] { Object::destroy(&gameObject()); }, nullptr, false, true);
}

}  // namespace glintmoor
