/*
 * Copies the saved balance into a text label, once at start() and again on each COIN_UPDATE. The
 * subscription lasts from awake() to onDestroy(), so the listener never outlives the label.
 */
#include "game/ui/CoinUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
namespace {

funsig<> coinListener(CoinUI* self) {
    return funsig<>::bind(self, &CoinUI::onCoinUpdate);
}

}  // namespace

void CoinUI::awake() {
    // A label set by the template is kept; if none is found either, updates do nothing.
    if (!coinTxt) {
        coinTxt = gameObject().getComponent<Text>();
    }
    MessageManager::instance().Subscribe(MessageManager::Event::COIN_UPDATE, coinListener(this));
}

void CoinUI::start() {
    onCoinUpdate();
}

void CoinUI::onDestroy() {
    MessageManager::instance().Unsubscribe(MessageManager::Event::COIN_UPDATE, coinListener(this));
}

void CoinUI::onCoinUpdate() {
    if (coinTxt) {
        coinTxt->text = std::to_string(PrefManager::getcoin());
    }
}

}  // namespace glintmoor
