#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace glintmoor {

class ComponentRegistry;

// The daily free gift on the home screen: a claim button once a day has passed since the last
// claim, a countdown to the next one meanwhile. The first claim ever asks about the reminder.
class FreeGift : public Component {
public:
    static constexpr int freeGiftTimeInterval = 86400;
    static constexpr int freeGiftCoinCount = 150;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> freeGiftCanClaim;
    Ref<GameObject> freeGiftCountdown;
    Ref<Text> freeGiftCountdownTxt;

    void start() override;

    void claimFreeGift();
    Routine updateFreeGiftStatus();
    // "HH:MM:SS"; the hours take as many digits as they need.
    static std::string FormatTimeToStr(int time);

private:
    void showClaimable(bool claimable);
};

}  // namespace glintmoor
