#include "game/ui/dialogs/DialogFail.h"

namespace glintmoor {

void DialogFail::registerType(ComponentRegistry& registry) {
    registry.add<DialogFail, Dialog>("DialogFail");
}

}  // namespace glintmoor
