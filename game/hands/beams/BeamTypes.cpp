/*
 * Passes one registry to each of the four beam types in turn; a new beam type needs its own call
 * here to be registered along with them.
 */
#include "game/hands/beams/BeamTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hands/beams/Hovl_Laser2_Enemy.h"
#include "game/hands/beams/Hovl_Laser2_new.h"
#include "game/hands/beams/Hovl_Laser_gameLaser.h"
#include "game/hands/beams/Hovl_Laser_new1.h"

namespace glintmoor {

void BeamTypes::registerAll(ComponentRegistry& registry) {
    Hovl_Laser_new1::registerType(registry);
    Hovl_Laser_gameLaser::registerType(registry);
    Hovl_Laser2_new::registerType(registry);
    Hovl_Laser2_Enemy::registerType(registry);
}

}  // namespace glintmoor
