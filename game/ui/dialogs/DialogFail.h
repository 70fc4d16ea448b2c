#pragma once

#include "engine/data/ComponentRegistry.h"
#include "game/ui/dialogs/Dialog.h"

namespace glintmoor {

// The dialog of a lost level. For now a plain dialog; replay and return come with the result
// dialogs.
class DialogFail : public Dialog {
public:
    static void registerType(ComponentRegistry& registry);
};

}  // namespace glintmoor
