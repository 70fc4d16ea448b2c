#include "game/level_objects/LevelObjectTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/level_objects/Door.h"
#include "game/level_objects/Enemy1.h"
#include "game/level_objects/Enemy2.h"
#include "game/level_objects/GuideHelp.h"
#include "game/level_objects/Help.h"
#include "game/level_objects/LaserShooter.h"
#include "game/level_objects/Lock.h"
#include "game/level_objects/Man.h"
#include "game/level_objects/Money.h"
#include "game/level_objects/Spring.h"
#include "game/level_objects/Thorn.h"
#include "game/level_objects/Tnt.h"
#include "game/level_objects/Water.h"

namespace glintmoor {

void LevelObjectTypes::registerAll(ComponentRegistry& registry) {
    Man::registerType(registry);
    Help::registerType(registry);
    Door::registerType(registry);
    Lock::registerType(registry);
    Money::registerType(registry);
    registry.add<GuideHelp>("GuideHelp");
    Enemy1::registerType(registry);
    Enemy2::registerType(registry);
    LaserShooter::registerType(registry);
    Tnt::registerType(registry);
    Thorn::registerType(registry);
    Water::registerType(registry);
    Spring::registerType(registry);
}

}  // namespace glintmoor
