#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/dialogs/ButtonBase.h"

namespace glintmoor {

class ComponentRegistry;

// A button that asks for a rewarded video with its source string. It shows its waiting face and
// cannot be pressed until a video is ready, and looks again whenever a video loads or closes.
// Whoever pays the reward listens to the ads manager for the same string.
class ButtonVideo : public ButtonBase {
public:
    static void registerType(ComponentRegistry& registry);

    std::string VideoFrom;
    // The waiting face, shown while no video is ready.
    Ref<GameObject> loading;
    // The normal face.
    Ref<GameObject> content;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void OnClick() override;
    virtual void onRewarded() {}

    void updateStatus();
    void onVideoLoaded();
    void onVideoClosed(const std::string& from);
    void onVideoReward(const std::string& from);
};

}  // namespace glintmoor
