#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/ResourcePath.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

class ComponentRegistry;

// The hand choice for the bonus level: one entry per hand the catalogue offers for it.
class DialogChooseSkill : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);

    Ref<GameObject> group;
    // The entry's template; it carries a SkillItem.
    ResourcePath skillItem;

    void start() override;
};

}  // namespace glintmoor
