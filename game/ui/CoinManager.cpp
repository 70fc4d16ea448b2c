/*
 * Pays coins in and out of the saved balance. A payout starts the fly effect at once and leaves
 * the rest to two timers, one for the buzz and a later one for the balance and the callback.
 * Spending skips all of this and is immediate.
 */
#include "game/ui/CoinManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "game/core/GameSession.h"
#include "game/core/PrefManager.h"
#include "game/core/Vibration.h"

namespace glintmoor {

CoinManager* CoinManager::Instance() {
    return GameSession::findLive<CoinManager>();
}

void CoinManager::awake() {
    GameSession::current().setLive(this);
}

void CoinManager::onDestroy() {
    GameSession::clearLive(this);
}

void CoinManager::addCoin(int addCoinCount, std::function<void()> callback) {
    if (addCoinEffect) {
        addCoinEffect->setActive(true);
        if (auto* fly = addCoinEffect->getComponent<Animator>(); fly != nullptr) {
            fly->play("Fly", 0.0f);
        }
    }
    attachTimer(addCoinDelay, [this, addCoinCount, callback = std::move(callback)] {
        // Overlapping payouts share the effect: the first to land puts it away.
        if (addCoinEffect) {
            addCoinEffect->setActive(false);
        }
        // The balance is read when the timer fires, not when the payout was asked for: with 200
        // saved, overlapping payouts of 100 and 50 end at 350.
        PrefManager::setcoin(PrefManager::saturatingAdd(PrefManager::getcoin(), addCoinCount));
        if (callback) {
            callback();
        }
    });
    attachTimer(vibrateDelay,
                [this] { startRoutine("vibrate" + std::to_string(payouts_++), vibrate()); });
}

void CoinManager::useCoin(int useCoinCount) {
    PrefManager::setcoin(PrefManager::saturatingAdd(PrefManager::getcoin(), -useCoinCount));
}

Routine CoinManager::vibrate() {
    // At 60 frames a second the buzzes fall on frames 40 to 50 after the payout, the last about
    // when the balance rises.
    for (int i = 0; i < vibrateFrames; ++i) {
        Vibration::vibrateShort();
        co_await Routine::nextFrame();
    }
}

}  // namespace glintmoor
