#include "game/hands/HandTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hands/DrawObj.h"
#include "game/hands/Hand.h"
#include "game/hands/HandDealFire.h"
#include "game/hands/HandDealFireEnemy2.h"
#include "game/hands/HandDealFireTnt.h"
#include "game/hands/HandDealHide.h"
#include "game/hands/HandDealHideEnemy2.h"
#include "game/hands/HandDealIce.h"
#include "game/hands/HandDealIceEnemy2.h"
#include "game/hands/HandDealMove.h"
#include "game/hands/HandDealMoveEnemy2.h"
#include "game/hands/HandDealScale.h"
#include "game/hands/HandDealScaleEnemy2.h"
#include "game/hands/HandDraw.h"
#include "game/hands/HandFire.h"
#include "game/hands/HandHide.h"
#include "game/hands/HandIce.h"
#include "game/hands/HandMove.h"
#include "game/hands/HandScale.h"
#include "game/hands/TwoHands.h"

namespace glintmoor {

void HandTypes::registerAll(ComponentRegistry& registry) {
    Hand::registerType(registry);
    registry.add<HandDealIce>("HandDealIce");
    TwoHands::registerType(registry);

    HandIce::registerType(registry);
    HandFire::registerType(registry);
    HandHide::registerType(registry);
    HandScale::registerType(registry);
    HandDraw::registerType(registry);
    DrawObj::registerType(registry);
    HandMove::registerType(registry);

    HandDealIceEnemy2::registerType(registry);
    HandDealFire::registerType(registry);
    HandDealFireEnemy2::registerType(registry);
    HandDealFireTnt::registerType(registry);
    HandDealHide::registerType(registry);
    HandDealHideEnemy2::registerType(registry);
    HandDealMove::registerType(registry);
    HandDealMoveEnemy2::registerType(registry);
    HandDealScale::registerType(registry);
    HandDealScaleEnemy2::registerType(registry);
}

}  // namespace glintmoor
