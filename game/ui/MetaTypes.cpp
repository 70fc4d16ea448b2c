/*
 * Passes one registry through the registerType functions of the meta game's dialogs and items, in
 * a fixed order. BrushUiItem, BrushUiVideoItem, SkinEntranse, SkillItem and FreeGift are also
 * registered by GameUiTypes::registerAll, and their functions are defined in GameUiTypes.cpp, so a
 * change to their fields is made there and applies to both lists.
 */
#include "game/ui/MetaTypes.h"

#include "game/ui/BrushUiItem.h"
#include "game/ui/BrushUiVideoItem.h"
#include "game/ui/FreeGift.h"
#include "game/ui/SkillItem.h"
#include "game/ui/SkinEntranse.h"
#include "game/ui/dialogs/DialogBonus.h"
#include "game/ui/dialogs/DialogChooseSkill.h"
#include "game/ui/dialogs/DialogNewHand.h"
#include "game/ui/dialogs/DialogNewSource.h"
#include "game/ui/dialogs/DialogNotificationTip.h"
#include "game/ui/dialogs/DialogPens.h"
#include "game/ui/dialogs/DialogUnlockMan.h"
#include "game/ui/dialogs/DialogUnlockMan2.h"

namespace glintmoor {

void MetaTypes::registerAll(ComponentRegistry& registry) {
    DialogPens::registerType(registry);
    BrushUiItem::registerType(registry);
    BrushUiVideoItem::registerType(registry);
    DialogUnlockMan::registerType(registry);
    DialogUnlockMan2::registerType(registry);
    SkinEntranse::registerType(registry);
    DialogBonus::registerType(registry);
    DialogChooseSkill::registerType(registry);
    SkillItem::registerType(registry);
    DialogNewHand::registerType(registry);
    DialogNewSource::registerType(registry);
    FreeGift::registerType(registry);
    DialogNotificationTip::registerType(registry);
}

}  // namespace glintmoor
