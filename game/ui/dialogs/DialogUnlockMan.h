#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/services/ads/ZelkVideoBtn.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Offers the progress man the win dialog's meter has just completed for a rewarded video; its
// close button comes after a pause, so the offer is seen first. Declined, the man stays earned
// and waits in the brush dialog's second tab.
class DialogUnlockMan : public Dialog {
public:
    static constexpr const char* videoPrefix = "winUnlockMan";
    static constexpr float closeBtnDelay = 2.0f;

    static void registerType(ComponentRegistry& registry);

    Ref<Image> shortcut;
    Ref<GameObject> closeBtn2;
    Ref<ZelkVideoBtn> videoBtn;
    // Set by the caller between GetDialog and ShowDialog.
    std::string manID;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onVideReward(const std::string& videoFrom);
};

}  // namespace glintmoor
