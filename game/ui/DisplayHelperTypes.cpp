/*
 * Passes one registry to the registerType function of each display helper in turn, which makes
 * this the single place where the group is listed. The calls share nothing but the registry. A new
 * helper needs its header included here and its own call in registerAll.
 */
#include "game/ui/DisplayHelperTypes.h"

#include "game/ui/BoxOutline.h"
#include "game/ui/ButtonShake.h"
#include "game/ui/CRotate.h"
#include "game/ui/CanvasLayerWithCanvas.h"
#include "game/ui/CircleOutline.h"
#include "game/ui/DestroyOnTime.h"
#include "game/ui/DisableOnTime.h"
#include "game/ui/Hole.h"
#include "game/ui/HoleImage.h"
#include "game/ui/ModifiedShadow.h"
#include "game/ui/Outline8.h"
#include "game/ui/ParticalLayerWithCanvas.h"
#include "game/ui/Roate1.h"
#include "game/ui/SpriteLayerWithCanvas.h"
#include "game/ui/TrailLayer.h"
#include "game/ui/YRotate.h"

namespace glintmoor {

void DisplayHelperTypes::registerAll(ComponentRegistry& registry) {
    CanvasLayerWithCanvas::registerType(registry);
    ParticalLayerWithCanvas::registerType(registry);
    SpriteLayerWithCanvas::registerType(registry);
    TrailLayer::registerType(registry);
    DestroyOnTime::registerType(registry);
    DisableOnTime::registerType(registry);
    YRotate::registerType(registry);
    Roate1::registerType(registry);
    CRotate::registerType(registry);
    ButtonShake::registerType(registry);
    // ModifiedShadow is the base of BoxOutline and CircleOutline, yet registering it does not
    // cover them: each class has its own call.
    ModifiedShadow::registerType(registry);
    Outline8::registerType(registry);
    BoxOutline::registerType(registry);
    CircleOutline::registerType(registry);
    Hole::registerType(registry);
    HoleImage::registerType(registry);
}

}  // namespace glintmoor
