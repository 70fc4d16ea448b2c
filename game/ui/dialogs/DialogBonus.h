#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Offers the bonus level that is due for a rewarded video. Watched, the hand choice follows;
// declined, the composition screen goes on to its new-material check.
class DialogBonus : public Dialog {
public:
    static constexpr const char* videoFrom = "bonus";
    static constexpr float closeBtnDelay = 2.0f;

    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> closeBtn;
    bool reward = false;
    // What declining leads to, given by the screen that offers it (the composition screen lays
    // out its row).
    std::function<void()> onDeclined;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Close() override;
    void onRewardVideo(const std::string& videoFrom);

private:
    bool closing_ = false;
};

}  // namespace glintmoor
