/*
 * Binds the hand and receiver types to the names that content uses for them and for their fields.
 * Each registerType adds its own type to the registry, and registerAll calls them in an order that
 * puts a base before the types naming it as their second template argument. Members left out of
 * these lists are run-time state, such as the current beam or the carried body, and start from
 * their initialisers. A new type needs both a registerType and a call in registerAll.
 */
#include "game/hands/HandTypes.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClipCodec.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/MaterialCodec.h"
#include "engine/render/Renderer.h"
#include "game/hands/DrawObj.h"
#include "game/hands/Hand.h"
#include "game/hands/HandDealFire.h"
#include "game/hands/HandDealFireEnemy2.h"
#include "game/hands/HandDealFireTnt.h"
#include "game/hands/HandDealHide.h"
#include "game/hands/HandDealHideEnemy2.h"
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
#include "game/level_objects/HandDealIce.h"

namespace glintmoor {

// The quoted strings are separate from the C++ identifiers, so renaming a member does not rename
// its field in content.
void DrawObj::registerType(ComponentRegistry& registry) {
    registry.add<DrawObj>("DrawObj")
        .field("cubePrefab", &DrawObj::cubePrefab)
        .field("cylinderPrefab", &DrawObj::cylinderPrefab);
}

// The sounds, animator, renderers and materials listed here are shared by the six hands that name
// Hand as their base.
void Hand::registerType(ComponentRegistry& registry) {
    registry.add<Hand>("Hand")
        .field("shootSound", &Hand::shootSound)
        .field("shootEndSound", &Hand::shootEndSound)
        .field("animator", &Hand::animator)
        .field("renders", &Hand::renders)
        .field("matsIdle", &Hand::matsIdle)
        .field("matsSelect", &Hand::matsSelect);
}

void HandDealFire::registerType(ComponentRegistry& registry) {
    registry.add<HandDealFire>("HandDealFire")
        .field("fireEffectPrefab", &HandDealFire::fireEffectPrefab)
        .field("effectPos", &HandDealFire::effectPos)
        .field("destroyTime", &HandDealFire::destroyTime);
}

// The second template argument brings in the fields of HandDealFire, so only the type's own name
// is given.
void HandDealFireEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealFireEnemy2, HandDealFire>("HandDealFireEnemy2");
}

void HandDealFireTnt::registerType(ComponentRegistry& registry) {
    registry.add<HandDealFireTnt, HandDealFire>("HandDealFireTnt");
}

void HandDealHide::registerType(ComponentRegistry& registry) {
    registry.add<HandDealHide>("HandDealHide")
        .field("effectPrefab", &HandDealHide::effectPrefab)
        .field("effectAnchor", &HandDealHide::effectAnchor);
}

void HandDealHideEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealHideEnemy2, HandDealHide>("HandDealHideEnemy2");
}

// Its base has no registerType call in this folder's list; registerAll adds HandDealIce directly.
void HandDealIceEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealIceEnemy2, HandDealIce>("HandDealIceEnemy2");
}

// HandMove adds centerOffset to the carried body's position to find where its beam ends.
void HandDealMove::registerType(ComponentRegistry& registry) {
    registry.add<HandDealMove>("HandDealMove").field("centerOffset", &HandDealMove::centerOffset);
}

void HandDealMoveEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealMoveEnemy2, HandDealMove>("HandDealMoveEnemy2");
}

// No fields are listed, so initScale, which HandScale measures its floor from, is not set through
// this registration.
void HandDealScale::registerType(ComponentRegistry& registry) {
    registry.add<HandDealScale>("HandDealScale");
}

void HandDealScaleEnemy2::registerType(ComponentRegistry& registry) {
    registry.add<HandDealScaleEnemy2, HandDealScale>("HandDealScaleEnemy2");
}

// The stroke in progress, its last point and the beam are left out, as they belong to a single
// touch.
void HandDraw::registerType(ComponentRegistry& registry) {
    registry.add<HandDraw, Hand>("HandDraw")
        .field("laserPrefab", &HandDraw::laserPrefab)
        .field("shootAnchor", &HandDraw::shootAnchor)
        .field("hand", &HandDraw::hand)
        .field("drawObjPrefab", &HandDraw::drawObjPrefab);
}

void HandFire::registerType(ComponentRegistry& registry) {
    // The builder needs a name because addFields takes it by non-const reference. The base given
    // is Hand, since HandParticleRay is not registered itself; addFields supplies the three fields
    // declared there.
    auto builder = registry.add<HandFire, Hand>("HandFire");
    addFields(builder);
}

void HandHide::registerType(ComponentRegistry& registry) {
    auto builder = registry.add<HandHide, Hand>("HandHide");
    addFields(builder);
}

void HandIce::registerType(ComponentRegistry& registry) {
    registry.add<HandIce, Hand>("HandIce")
        .field("laserPrefab", &HandIce::laserPrefab)
        .field("shootAnchor", &HandIce::shootAnchor)
        .field("hand", &HandIce::hand);
}

void HandMove::registerType(ComponentRegistry& registry) {
    registry.add<HandMove, Hand>("HandMove")
        .field("laserPrefab", &HandMove::laserPrefab)
        .field("shootAnchor", &HandMove::shootAnchor)
        .field("hand", &HandMove::hand);
}

// Leaving inDrag out means the hand starts idle, and lateUpdate does nothing until the first
// press.
void HandScale::registerType(ComponentRegistry& registry) {
    registry.add<HandScale, Hand>("HandScale")
        .field("laserPrefab", &HandScale::laserPrefab)
        .field("shootAnchor", &HandScale::shootAnchor)
        .field("hand", &HandScale::hand);
}

void TwoHands::registerType(ComponentRegistry& registry) {
    registry.add<TwoHands>("TwoHands").field("defaultHand", &TwoHands::defaultHand);
}

void HandTypes::registerAll(ComponentRegistry& registry) {
    // This has to come before the hands below, which build on its fields.
    Hand::registerType(registry);
    // Registered without fields, and ahead of HandDealIceEnemy2, which names it as its base.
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
    // From here on each receiver base comes directly before its variants; a new variant belongs
    // after its base.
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
