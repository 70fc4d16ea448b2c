#include "game/ui/dialogs/ButtonOpenDialog.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void ButtonOpenDialog::registerType(ComponentRegistry& registry) {
    // Content spells `type` as "dialogType": "type" names the component itself there.
    registry.add<ButtonOpenDialog, ButtonBase>("ButtonOpenDialog")
        .field("dialogType", &ButtonOpenDialog::type)
        .field("showType", &ButtonOpenDialog::showType)
        .field("from", &ButtonOpenDialog::from);
}

void ButtonOpenDialog::OnClick() {
    if (DialogController::instance != nullptr) {
        DialogController::instance->ShowDialog(type, showType, from);
    }
}

}  // namespace glintmoor
