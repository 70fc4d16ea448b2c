/*
 * Labels one hand's entry from its handType and, on a click, writes that hand, a zeroed level
 * count and a random theme to LevelManager before goToBonus starts the level.
 */
#include "game/ui/SkillItem.h"

#include "engine/core/Random.h"
#include "game/core/ComposeManager.h"
#include "game/core/LevelManager.h"

namespace glintmoor {

void SkillItem::start() {
    if (titleTxt) {
        titleTxt->text = ComposeManager::Instance().getHandDesc(handType);
    }
    if (shortcutImg) {
        shortcutImg->setSprite("Hand/shortcutBonus/Skill-" + HandTypeName(handType));
    }
}

void SkillItem::click() {
    LevelManager& levels = LevelManager::Instance();
    levels.handType = handType;
    levels.finishSmallLevelCount = 0;
    levels.theme = Random::range(1, 3);
    levels.goToBonus();
}

}  // namespace glintmoor
