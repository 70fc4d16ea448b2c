#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;
class GameObject;

// Offers, or with forceUpgrade demands, a newer client: the upgrade button opens `url` in the
// browser and leaves the dialog up; skipping closes it and runs onFinish.
class DialogUpgradeClient : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    std::string url;
    bool forceUpgrade = false;
    std::function<void()> onFinish;
    Ref<GameObject> topClose;

    DialogUpgradeClient();

    void start() override;
    void onClick();
    void noUpgrade();
};

}  // namespace glintmoor
