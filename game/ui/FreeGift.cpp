/*
 * Switches the gift between its claim face and a countdown, working from the saved claim time and
 * the current time. One routine does the checking and ends as soon as the gift is claimable; a
 * claim saves the new time and starts it again. The gift is then locked for 86400 seconds.
 */
#include "game/ui/FreeGift.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/PrefManager.h"
#include "game/core/Util.h"
#include "game/ui/CoinManager.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void FreeGift::start() {
    startRoutine("updateFreeGiftStatus", updateFreeGiftStatus());
}

void FreeGift::showClaimable(bool claimable) {
    if (freeGiftCanClaim) {
        freeGiftCanClaim->setActive(claimable);
    }
    if (freeGiftCountdown) {
        freeGiftCountdown->setActive(!claimable);
    }
}

Routine FreeGift::updateFreeGiftStatus() {
    // In 64 bits: a claim time near the end of the 32-bit range must not wrap the difference.
    long long now = Util::GetCurrentTime();
    long long last = PrefManager::getFreeGiftClaimTime();
    if (now - last >= freeGiftTimeInterval) {
        showClaimable(true);
        co_return;
    }
    showClaimable(false);
    // Both times are read again on each pass, so a changed clock or claim time shows within about
    // a second.
    while (true) {
        now = Util::GetCurrentTime();
        last = PrefManager::getFreeGiftClaimTime();
        // An hour after a claim this is 86400 - 3600 = 82800, shown as 23:00:00. A clock set back
        // before the claim gives more than a day.
        const long long remaining = last - now + freeGiftTimeInterval;
        if (freeGiftCountdownTxt) {
            freeGiftCountdownTxt->text = FormatTimeToStr(static_cast<int>(
                std::clamp<long long>(remaining, 0, std::numeric_limits<int>::max())));
        }
        if (remaining <= 0) {
            showClaimable(true);
            co_return;
        }
        // Waits in real time, so the countdown goes on while game time is frozen.
        co_await Routine::realSeconds(1.0f);
    }
}

std::string FreeGift::FormatTimeToStr(int time) {
    // 3661 splits into 1, 1 and 1 and gives 01:01:01. The width of 2 is a minimum, so 360000 gives
    // 100:00:00.
    const int hours = time / 3600;
    const int minutes = (time % 3600) / 60;
    const int seconds = time % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

void FreeGift::claimFreeGift() {
    if (CoinManager::Instance != nullptr) {
        CoinManager::Instance->addCoin(freeGiftCoinCount);
    } else {
        Log::error("vrd FreeGift: no coin manager; paying the gift without the effect");
        PrefManager::setcoin(PrefManager::saturatingAdd(PrefManager::getcoin(), freeGiftCoinCount));
    }
    // The claim time must be saved before the routine restarts; with the old time it would find
    // the gift claimable and stop at once.
    PrefManager::setFreeGiftClaimTime();
    startRoutine("updateFreeGiftStatus", updateFreeGiftStatus());
    if (!PrefManager::isFreeGiftFirstClaimed()) {
        // Marked before the dialog is asked for, so the question is put once even if no dialog
        // controller is there.
        PrefManager::setFreeGiftFirstClaimed();
        if (DialogController::instance != nullptr) {
            DialogController::instance->ShowDialog(DialogType::notificationTip,
                                                   DialogShow::OVER_CURRENT, "");
        } else {
            Log::error("vrd FreeGift: no dialog controller to ask about the reminder");
        }
    }
}

}  // namespace glintmoor
