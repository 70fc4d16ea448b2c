/*
 * Saves the player's yes before telling the notification manager, so the choice is kept even when
 * no manager exists at that moment; the dialog closes on both paths.
 */
#include "game/ui/dialogs/DialogNotificationTip.h"

#include "engine/core/Log.h"
#include "game/core/PrefManager.h"
#include "game/services/prompts/LocalNotificationManager.h"

namespace glintmoor {

void DialogNotificationTip::onOk() {
    PrefManager::setNotificationEnable(true);
    if (LocalNotificationManager* notifications = LocalNotificationManager::Instance()) {
        notifications->UpdateNoficication(true);
    } else {
        Log::error(
            "vrd DialogNotificationTip: no notification manager; the reminder is "
            "scheduled when the game next starts one");
    }
    Close();
}

}  // namespace glintmoor
