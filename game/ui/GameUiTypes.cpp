#include "game/ui/GameUiTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/BoxOutline.h"
#include "game/ui/BrushUiItem.h"
#include "game/ui/BrushUiVideoItem.h"
#include "game/ui/ButtonShake.h"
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

namespace glintmoor {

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
