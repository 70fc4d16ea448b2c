#pragma once

#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Asks once, after the first free gift, whether the player wants the gift reminder.
class DialogNotificationTip : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    void onOk();
};

}  // namespace glintmoor
