#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace glintmoor {

class ComponentRegistry;

// The one place where rewards are paid: the coins fly up to the counter, the phone buzzes as they
// land, and only then does the saved balance rise (which tells every CoinUI). It lives on the
// surviving object, so a payout finishes across a scene load; its delays follow game time, so a
// payout made while an ad has frozen the game waits for it.
class CoinManager : public Component {
public:
    // 50 and 40 frames at 60 a second: the balance rises just after the buzzing starts.
    static constexpr float addCoinDelay = 0.8333333f;
    static constexpr float vibrateDelay = 0.6666667f;
    static constexpr int vibrateFrames = 11;

    static void registerType(ComponentRegistry& registry);

    // The session's live payer, or null: set when the component is created, cleared when it is
    // destroyed.
    static CoinManager* Instance();

    // The coin-fly effect, inactive while no payout runs; an Animator on it replays its
    // "Fly" state with every payout.
    Ref<GameObject> addCoinEffect;

    void awake() override;
    void onDestroy() override;

    // `callback` (may be empty) runs once the coins have been added. A callback that outlives its
    // caller must check a Ref: the payout survives scene loads.
    void addCoin(int addCoinCount, std::function<void()> callback = nullptr);
    // Subtracts at once without looking at the balance: callers check that it is affordable.
    static void useCoin(int useCoinCount);
    // The burst of short vibrations, one a frame.
    Routine vibrate();

private:
    int payouts_ = 0;  // names the burst routines, so overlapping payouts each keep theirs
};

}  // namespace glintmoor
