/*
 * Tells the registry the name of each level component and which of its members are fields.
 * registerAll calls one registerType after another, and each adds its type and then chains its
 * fields, pairing a name with a member pointer. Members left out are found or computed at run
 * time, or start from their defaults. The strings are separate from the C++ names, so renaming a
 * member does not rename its field.
 */
#include "game/level_objects/LevelObjectTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/MaterialCodec.h"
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

void Door::registerType(ComponentRegistry& registry) {
    // animator is a field here because awake searches the children only when it is empty.
    registry.add<Door>("Door").field("animator", &Door::animator);
}

void Enemy1::registerType(ComponentRegistry& registry) {
    // HandDealIce is named as the base to bring in the receiver's fields. animator is left out,
    // since awake overwrites it with the object's own.
    registry.add<Enemy1, HandDealIce>("Enemy1")
        .field("shootAnchor", &Enemy1::shootAnchor)
        .field("ice", &Enemy1::ice)
        .field("blood", &Enemy1::blood)
        .field("laser", &Enemy1::laser)
        .field("sight", &Enemy1::sight);
}

void Enemy2::registerType(ComponentRegistry& registry) {
    // No ice base here, as this kind builds GunmanBody on a plain Component.
    registry.add<Enemy2>("Enemy2")
        .field("shootAnchor", &Enemy2::shootAnchor)
        .field("blood", &Enemy2::blood)
        .field("laser", &Enemy2::laser)
        .field("sight", &Enemy2::sight)
        .field("defenseEffect", &Enemy2::defenseEffect);
}

void Help::registerType(ComponentRegistry& registry) {
    // animator and rb are fetched in awake, so they are not fields.
    registry.add<Help, HandDealIce>("Help")
        .field("ice", &Help::ice)
        .field("blood", &Help::blood)
        .field("guide", &Help::guide);
}

void LaserShooter::registerType(ComponentRegistry& registry) {
    // direction is not a field: start works it out from the two anchors.
    registry.add<LaserShooter>("LaserShooter")
        .field("shootAnchor", &LaserShooter::shootAnchor)
        .field("shootFront", &LaserShooter::shootFront)
        .field("laser", &LaserShooter::laser)
        .field("readyEffectObj", &LaserShooter::readyEffectObj)
        .field("shootEffectObj", &LaserShooter::shootEffectObj);
}

void Lock::registerType(ComponentRegistry& registry) {
    registry.add<Lock>("Lock");
}

void Man::registerType(ComponentRegistry& registry) {
    // A pathIndex set through this field goes back to 0 when the run begins.
    registry.add<Man>("Man")
        .field("blood", &Man::blood)
        .field("isWoman", &Man::isWoman)
        .field("pathIndex", &Man::pathIndex);
}

void Money::registerType(ComponentRegistry& registry) {
    registry.add<Money>("Money").field("dimissEffectPrefab", &Money::dimissEffectPrefab);
}

void Spring::registerType(ComponentRegistry& registry) {
    registry.add<Spring>("Spring").field("fronzened", &Spring::fronzened);
}

void Thorn::registerType(ComponentRegistry& registry) {
    registry.add<Thorn>("Thorn");
}

void Tnt::registerType(ComponentRegistry& registry) {
    registry.add<Tnt>("Tnt")
        .field("effectPrefab", &Tnt::effectPrefab)
        .field("explodeTriggerSpeed", &Tnt::explodeTriggerSpeed);
}

void Water::registerType(ComponentRegistry& registry) {
    registry.add<Water, HandDealIce>("Water")
        .field("waterDrag", &Water::waterDrag)
        .field("waterTop", &Water::waterTop)
        .field("iceMat", &Water::iceMat);
}

void LevelObjectTypes::registerAll(ComponentRegistry& registry) {
    Man::registerType(registry);
    Help::registerType(registry);
    Door::registerType(registry);
    Lock::registerType(registry);
    Money::registerType(registry);
    // GuideHelp has no registerType of its own and no fields, so its name is added directly.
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
