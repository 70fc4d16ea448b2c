/*
 * Copies the saved coin balance into a text label. The message only says that something changed;
 * the amount is read afresh from PrefManager.
 */
#include "game/ui/CoinUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/core/MessageManager.h"
#include "game/core/PrefManager.h"

namespace glintmoor {
void CoinUI::awake() {
    if (!coinTxt) {
        coinTxt = gameObject().getComponent<Text>();
    }
    MessageManager::instance().Subscribe(MessageManager::COIN_UPDATE, this,
                                         [this] { onCoinUpdate(); });
}

void CoinUI::start() {
    // Fills the label before the first message, which may not come until coins are earned or
    // spent.
    onCoinUpdate();
}

void CoinUI::onDestroy() {
    MessageManager::instance().Unsubscribe(MessageManager::COIN_UPDATE, this);
}

void CoinUI::onCoinUpdate() {
    if (coinTxt) {
        coinTxt->text = std::to_string(PrefManager::getcoin());
    }
}

}  // namespace glintmoor
