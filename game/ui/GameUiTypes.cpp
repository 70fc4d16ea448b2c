/*
 * Gives the interface components their registered names, with the fields that data may set and the
 * methods that can be reached by name. Each class has its own registerType, and registerAll calls
 * them one after another. Types that share a base either name it in add, as the outlines do, or
 * pass the result of add to a shared registerFields, as the rotators and canvas layers do. The
 * strings are separate from the C++ identifiers: renaming a member leaves the registered name as
 * it was, while changing a string breaks any data that uses the old one.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/ui/BoxOutline.h"
#include "game/ui/BrushUiItem.h"
#include "game/ui/BrushUiVideoItem.h"
#include "game/ui/ButtonShake.h"
#include "game/ui/ButtonVideo.h"
#include "game/ui/CRotate.h"
#include "game/ui/CanvasLayerWithCanvas.h"
#include "game/ui/CircleOutline.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CoinUI.h"
#include "game/ui/DestroyOnTime.h"
#include "game/ui/DisableOnTime.h"
#include "game/ui/FreeGift.h"
#include "game/ui/Hole.h"
#include "game/ui/HoleImage.h"
#include "game/ui/ModifiedShadow.h"
#include "game/ui/Outline8.h"
#include "game/ui/PageView.h"
#include "game/ui/ParticalLayerWithCanvas.h"
#include "game/ui/Roate1.h"
#include "game/ui/SkillItem.h"
#include "game/ui/SkinEntranse.h"
#include "game/ui/SpriteLayerWithCanvas.h"
#include "game/ui/TrailLayer.h"
#include "game/ui/YRotate.h"
#include "game/ui/dialogs/DialogPens.h"

namespace glintmoor {

// The pause between shakes is a constant of the class and so is not listed; only the first delay
// can be set. The shake itself can be started by name.
void ButtonShake::registerType(ComponentRegistry& registry) {
    registry.add<ButtonShake>("ButtonShake")
        .field("delay", &ButtonShake::delay)
        .method("shakeRewardBtn", &ButtonShake::shakeRewardBtn);
}

// Only the two counts are listed, since colour, distance and alpha use are registered with the
// ModifiedShadow base. The counts are stored as given and limited when read: a value of 50 stays
// 50 in the field but acts as 20.
void BoxOutline::registerType(ComponentRegistry& registry) {
    registry.add<BoxOutline, ModifiedShadow>("BoxOutline")
        .field("halfSampleCountX", &BoxOutline::halfSampleCountX)
        .field("halfSampleCountY", &BoxOutline::halfSampleCountY);
}

// onClick can be reached by name as well as through the listener that start adds. Running it twice
// for one tap would only save the same choice again.
void BrushUiItem::registerType(ComponentRegistry& registry) {
    registry.add<BrushUiItem>("BrushUiItem")
        .field("ID", &BrushUiItem::ID)
        .field("select", &BrushUiItem::select)
        .field("bg", &BrushUiItem::bg)
        .field("brushShortcut", &BrushUiItem::brushShortcut)
        .field("raffle", &BrushUiItem::raffle)
        .field("dialog", &BrushUiItem::dialog)
        .method("onClick", &BrushUiItem::onClick);
}

// status is a plain number in data: 0 locked, 1 video on offer, 2 owned. Changing the constants
// would change the meaning of values already written. No method is listed, because init attaches
// the tap handler itself.
void BrushUiVideoItem::registerType(ComponentRegistry& registry) {
    registry.add<BrushUiVideoItem>("BrushUiVideoItem")
        .field("ID", &BrushUiVideoItem::ID)
        .field("select", &BrushUiVideoItem::select)
        .field("bg", &BrushUiVideoItem::bg)
        .field("brushShortcut", &BrushUiVideoItem::brushShortcut)
        .field("adsIcon", &BrushUiVideoItem::adsIcon)
        .field("status", &BrushUiVideoItem::status)
        .field("dialog", &BrushUiVideoItem::dialog);
}

// The rotators have no fields of their own here; a field added in Rotator::registerFields reaches
// CRotate, Roate1 and YRotate together.
void CRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<CRotate>("CRotate"));
}

// The last argument is true here and for ParticalLayerWithCanvas but false for
// SpriteLayerWithCanvas, so take care when copying one of these calls.
void CanvasLayerWithCanvas::registerType(ComponentRegistry& registry) {
    LayerWithCanvas::registerFields(registry.add<CanvasLayerWithCanvas>("CanvasLayerWithCanvas"),
                                    true);
}

// The three numbers set how many copies are drawn: the defaults of 2 rings, 4 first samples and an
// increment of 2 give 4 + 6 = 10. More rings or samples therefore cost more geometry.
void CircleOutline::registerType(ComponentRegistry& registry) {
    registry.add<CircleOutline, ModifiedShadow>("CircleOutline")
        .field("circleCount", &CircleOutline::circleCount)
        .field("firstSample", &CircleOutline::firstSample)
        .field("sampleIncrement", &CircleOutline::sampleIncrement);
}

// Only the effect is set from data; the delays are constants, and the payout counter is running
// state that must start at 0 with each new component.
void CoinManager::registerType(ComponentRegistry& registry) {
    registry.add<CoinManager>("CoinManager").field("addCoinEffect", &CoinManager::addCoinEffect);
}

// coinTxt may be left empty, as awake then looks for a Text on the same object.
void CoinUI::registerType(ComponentRegistry& registry) {
    registry.add<CoinUI>("CoinUI").field("coinTxt", &CoinUI::coinTxt);
}

void DestroyOnTime::registerType(ComponentRegistry& registry) {
    registry.add<DestroyOnTime>("DestroyOnTime")
        .field("time", &DestroyOnTime::time)
        .field("inDependenceTimeScale", &DestroyOnTime::inDependenceTimeScale);
}

// The countdown timer is running state and is left out; time and the clock choice are enough to
// start it again at each activation.
void DisableOnTime::registerType(ComponentRegistry& registry) {
    registry.add<DisableOnTime>("DisableOnTime")
        .field("time", &DisableOnTime::time)
        .field("inDependenceTimeScale", &DisableOnTime::inDependenceTimeScale);
}

// The class adds no click listener of its own, so claimFreeGift is listed for a button to call by
// name. The interval and the coin count are constants and cannot be set from data.
void FreeGift::registerType(ComponentRegistry& registry) {
    registry.add<FreeGift>("FreeGift")
        .field("freeGiftCanClaim", &FreeGift::freeGiftCanClaim)
        .field("freeGiftCountdown", &FreeGift::freeGiftCountdown)
        .field("freeGiftCountdownTxt", &FreeGift::freeGiftCountdownTxt)
        .method("claimFreeGift", &FreeGift::claimFreeGift);
}

// Registered by name alone: no field can be set through this entry.
void Hole::registerType(ComponentRegistry& registry) {
    registry.add<Hole>("Hole");
}

void HoleImage::registerType(ComponentRegistry& registry) {
    registry.add<HoleImage>("HoleImage");
}

// The three outline types name this class as their base, so a change to these fields affects
// Outline8, BoxOutline and CircleOutline too.
void ModifiedShadow::registerType(ComponentRegistry& registry) {
    registry.add<ModifiedShadow>("ModifiedShadow")
        .field("effectColor", &ModifiedShadow::effectColor)
        .field("effectDistance", &ModifiedShadow::effectDistance)
        .field("useGraphicAlpha", &ModifiedShadow::useGraphicAlpha);
}

// Adds nothing to the base fields, but still needs its own entry to be created by name.
void Outline8::registerType(ComponentRegistry& registry) {
    registry.add<Outline8, ModifiedShadow>("Outline8");
}

// The string follows the member's spelling, smooting; data must use exactly that.
void PageView::registerType(ComponentRegistry& registry) {
    registry.add<PageView>("PageView")
        .field("smooting", &PageView::smooting)
        .field("sensitivity", &PageView::sensitivity);
}

void ParticalLayerWithCanvas::registerType(ComponentRegistry& registry) {
    LayerWithCanvas::registerFields(
        registry.add<ParticalLayerWithCanvas>("ParticalLayerWithCanvas"), true);
}

void Roate1::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<Roate1>("Roate1"));
}

void SkillItem::registerType(ComponentRegistry& registry) {
    registry.add<SkillItem>("SkillItem")
        .field("handType", &SkillItem::handType)
        .field("titleTxt", &SkillItem::titleTxt)
        .field("shortcutImg", &SkillItem::shortcutImg)
        .method("click", &SkillItem::click);
}

void SkinEntranse::registerType(ComponentRegistry& registry) {
    registry.add<SkinEntranse>("SkinEntranse").field("anim", &SkinEntranse::anim);
}

void SpriteLayerWithCanvas::registerType(ComponentRegistry& registry) {
    LayerWithCanvas::registerFields(registry.add<SpriteLayerWithCanvas>("SpriteLayerWithCanvas"),
                                    false);
}

void TrailLayer::registerType(ComponentRegistry& registry) {
    registry.add<TrailLayer>("TrailLayer")
        .field("sortingOrder", &TrailLayer::sortingOrder)
        .field("layerName", &TrailLayer::layerName);
}

void YRotate::registerType(ComponentRegistry& registry) {
    Rotator::registerFields(registry.add<YRotate>("YRotate"));
}

// VideoFrom should differ between buttons: two with the same string would both run onRewarded for
// one video.
void ButtonVideo::registerType(ComponentRegistry& registry) {
    registry.add<ButtonVideo, ButtonBase>("ButtonVideo")
        .field("VideoFrom", &ButtonVideo::VideoFrom)
        .field("loading", &ButtonVideo::loading)
        .field("content", &ButtonVideo::content);
}

// A new component needs its call here besides its own registerType. Order matters where a type
// names a base in the registry, so keep ModifiedShadow ahead of the three outlines when moving
// lines.
void GameUiTypes::registerAll(ComponentRegistry& registry) {
    // Coins, the shop's pages and slots, the bonus hand choice's entries and the free gift.
    CoinManager::registerType(registry);
    CoinUI::registerType(registry);
    PageView::registerType(registry);
    BrushUiItem::registerType(registry);
    BrushUiVideoItem::registerType(registry);
    SkinEntranse::registerType(registry);
    SkillItem::registerType(registry);
    FreeGift::registerType(registry);
    // The rewarded video's button, on the dialogs' button base.
    ButtonVideo::registerType(registry);
    // The display helpers that templates carry: layering, timed removal, rotators, the reward
    // button's shake, outline effects (their shadow base first) and the tutorial highlight.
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
    ModifiedShadow::registerType(registry);
    Outline8::registerType(registry);
    BoxOutline::registerType(registry);
    CircleOutline::registerType(registry);
    Hole::registerType(registry);
    HoleImage::registerType(registry);
}

}  // namespace glintmoor
