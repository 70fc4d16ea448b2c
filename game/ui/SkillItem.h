#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/HandType.h"

namespace glintmoor {

class ComponentRegistry;

// One hand of the bonus level's hand choice; a tap starts the bonus level with it.
class SkillItem : public Component {
public:
    static void registerType(ComponentRegistry& registry);

    HandType handType = HandType::ICE;
    Ref<Text> titleTxt;
    Ref<Image> shortcutImg;

    void start() override;
    void click();
};

}  // namespace glintmoor
