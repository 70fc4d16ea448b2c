#include "game/ui/dialogs/DialogNotificationTip.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/core/PrefManager.h"
#include "game/services/prompts/LocalNotificationManager.h"

namespace glintmoor {

void DialogNotificationTip::registerType(ComponentRegistry& registry) {
    registry.add<DialogNotificationTip, Dialog>("DialogNotificationTip")
        .method("onOk", &DialogNotificationTip::onOk);
}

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
