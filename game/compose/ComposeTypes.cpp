#include "game/compose/ComposeTypes.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/EnumTable.h"
#include "game/compose/ComposeController.h"
#include "game/compose/ForVideoMergeEffect.h"
#include "game/compose/HandComposeIceAnim.h"
#include "game/compose/SourceUI.h"

namespace glintmoor {

void ComposeTypes::registerAll(ComponentRegistry& registry) {
    // Slots name their material in content.
    if (!EnumTable<HandSource>::defined()) {
        EnumTable<HandSource>::define({
            {"IRON", HandSource::IRON},
            {"WOOD", HandSource::WOOD},
            {"RUBBER", HandSource::RUBBER},
            {"ICE", HandSource::ICE},
            {"BATTERY", HandSource::BATTERY},
            {"POTION", HandSource::POTION},
            {"FIRE", HandSource::FIRE},
            {"HOLE", HandSource::HOLE},
        });
    }
    SourceUI::registerType(registry);
    ComposeController::registerType(registry);
    HandComposeIceAnim::registerType(registry);
    ForVideoMergeEffect::registerType(registry);
}

}  // namespace glintmoor
