/*
 * Lists the bonus hands as the dialog starts, creating one template instance under `group` for
 * each hand type and handing that type to its SkillItem.
 */
#include "game/ui/dialogs/DialogChooseSkill.h"

#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "game/core/ComposeManager.h"
#include "game/ui/SkillItem.h"

namespace glintmoor {

void DialogChooseSkill::start() {
    Dialog::start();
    if (!group) {
        Log::error("vrd DialogChooseSkill: no group to list the hands in");
        return;
    }
    for (HandType type : ComposeManager::Instance().getHandForBonus()) {
        GameObject* entry = Resources::instantiate(skillItem.path, &group->transform());
        // A failed instantiation and a template without a SkillItem end up as the same null, so
        // one check logs both and the loop goes on with the next hand.
        SkillItem* item = entry != nullptr ? entry->getComponent<SkillItem>() : nullptr;
        if (item == nullptr) {
            Log::error("vrd DialogChooseSkill: the entry template " + skillItem.path +
                       " has no SkillItem");
            continue;
        }
        item->handType = type;
    }
}

}  // namespace glintmoor
