#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace glintmoor {

class ComponentRegistry;
class DialogPens;

// A slot of the brush dialog's second tab: one progress man, locked until the win dialog's
// meter passes him, then unlocked with a rewarded video and chosen with a tap.
class BrushUiVideoItem : public Component {
public:
    static constexpr const char* videoPrefix = "unlockMan";
    static constexpr std::int32_t STATUS_LOCK = 0;
    static constexpr std::int32_t STATUS_VIDEO = 1;
    static constexpr std::int32_t STATUS_GETED = 2;

    static void registerType(ComponentRegistry& registry);

    std::string ID;
    Ref<GameObject> select;
    Ref<Image> bg;
    Ref<Image> brushShortcut;
    Ref<GameObject> adsIcon;
    std::int32_t status = STATUS_LOCK;
    Ref<DialogPens> dialog;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void init();
    void updateStatus();
    void onBrushChanged();
    void onClick();
    void onVideoReward(const std::string& videoFrom);

private:
    std::size_t clickListener_ = 0;
    bool listening_ = false;
};

}  // namespace glintmoor
