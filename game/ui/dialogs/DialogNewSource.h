#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/HandSource.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// Announces a material the composition screen shows for the first time; its video button
// closes it too, and its close button comes after a pause.
class DialogNewSource : public Dialog {
public:
    static constexpr const char* videoFrom = "newSource";
    static constexpr float closeBtnDelay = 2.0f;

    static void registerType(ComponentRegistry& registry);

    // Set by the composition screen between GetDialog and ShowDialog.
    HandSource handSource = HandSource::IRON;
    Ref<GameObject> closeBtn;
    Ref<Image> shortcutImg;
    Ref<Text> sourceName;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void onRewardVideo(const std::string& videoFrom);
};

}  // namespace glintmoor
