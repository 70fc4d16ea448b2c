#include "game/ui/dialogs/DialogWin.h"

namespace glintmoor {

void DialogWin::registerType(ComponentRegistry& registry) {
    registry.add<DialogWin, Dialog>("DialogWin")
        .field("bonusCoinCount", &DialogWin::bonusCoinCount);
}

}  // namespace glintmoor
