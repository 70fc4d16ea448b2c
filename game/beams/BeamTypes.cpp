/*
 * Adds the four beam components to the registry, each under its own class name and with the fields
 * that can be set by name. registerAll is the way in and calls one registerType per beam. The two
 * particle beams take their common fields from addFields, while the two line beams spell theirs
 * out.
 */
#include "game/beams/BeamTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/beams/Hovl_Laser2_Enemy.h"
#include "game/beams/Hovl_Laser2_new.h"
#include "game/beams/Hovl_Laser_gameLaser.h"
#include "game/beams/Hovl_Laser_new1.h"

namespace glintmoor {

void Hovl_Laser2_Enemy::registerType(ComponentRegistry& registry) {
    auto builder = registry.add<Hovl_Laser2_Enemy>("Hovl_Laser2_Enemy");
    // MaxLength is chained onto what addFields returns, so the common fields are on the builder
    // before it.
    addFields(builder).field("MaxLength", &Hovl_Laser2_Enemy::MaxLength);
}

void Hovl_Laser2_new::registerType(ComponentRegistry& registry) {
    auto builder = registry.add<Hovl_Laser2_new>("Hovl_Laser2_new");
    addFields(builder).field("autoEnd", &Hovl_Laser2_new::autoEnd);
}

void Hovl_Laser_gameLaser::registerType(ComponentRegistry& registry) {
    // State that changes while the beam runs, such as Laser, Length and UpdateSaver, is left out.
    registry.add<Hovl_Laser_gameLaser>("Hovl_Laser_gameLaser")
        .field("HitEffect", &Hovl_Laser_gameLaser::HitEffect)
        .field("HitOffset", &Hovl_Laser_gameLaser::HitOffset)
        .field("useLaserRotation", &Hovl_Laser_gameLaser::useLaserRotation)
        .field("MaxLength", &Hovl_Laser_gameLaser::MaxLength)
        .field("MainTextureLength", &Hovl_Laser_gameLaser::MainTextureLength)
        .field("NoiseTextureLength", &Hovl_Laser_gameLaser::NoiseTextureLength)
        .field("autoDestoryTime", &Hovl_Laser_gameLaser::autoDestoryTime);
}

void Hovl_Laser_new1::registerType(ComponentRegistry& registry) {
    // There is no MaxLength here: this beam's reach comes from the point passed to updateStatus.
    registry.add<Hovl_Laser_new1>("Hovl_Laser_new1")
        .field("HitEffect", &Hovl_Laser_new1::HitEffect)
        .field("HitOffset", &Hovl_Laser_new1::HitOffset)
        .field("useLaserRotation", &Hovl_Laser_new1::useLaserRotation)
        .field("MainTextureLength", &Hovl_Laser_new1::MainTextureLength)
        .field("NoiseTextureLength", &Hovl_Laser_new1::NoiseTextureLength);
}

void BeamTypes::registerAll(ComponentRegistry& registry) {
    Hovl_Laser_new1::registerType(registry);
    Hovl_Laser_gameLaser::registerType(registry);
    Hovl_Laser2_new::registerType(registry);
    Hovl_Laser2_Enemy::registerType(registry);
}

}  // namespace glintmoor
