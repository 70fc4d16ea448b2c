#include "game/ui/dialogs/DialogUpgradeClient.h"

#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"

namespace glintmoor {

DialogUpgradeClient::DialogUpgradeClient() {
    closeOnBack = true;
    dialogType = DialogType::UpgradeClient;
}

void DialogUpgradeClient::start() {
    Dialog::start();
    // A demanded upgrade cannot be waved away with the back key either.
    if (forceUpgrade) {
        closeOnBack = false;
    }
    if (GameObject* close = topClose.get()) {
        close->setActive(!forceUpgrade);
    }
}

void DialogUpgradeClient::onClick() {
    if (!url.empty()) {
        UrlOpener::open(url);
    }
}

void DialogUpgradeClient::noUpgrade() {
    Close();
    if (onFinish) {
        // Close() may lead to this dialog's end; the callback is taken out first.
        std::function<void()> finish = std::move(onFinish);
        onFinish = nullptr;
        finish();
    }
}

}  // namespace glintmoor
