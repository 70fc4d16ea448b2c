/*
 * Passes the configured type, show mode and origin to the dialog controller; without a controller
 * a tap does nothing.
 */
#include "game/ui/dialogs/ButtonOpenDialog.h"

#include "game/ui/dialogs/DialogController.h"

namespace glintmoor {

void ButtonOpenDialog::OnClick() {
    if (DialogController::instance() != nullptr) {
        DialogController::instance()->ShowDialog(type, showType, from);
    }
}

}  // namespace glintmoor
