#pragma once

#include "engine/data/ComponentRegistry.h"

namespace glintmoor {

// Registers the settings window and the debug window behind it with the content loader.
class SettingDialogTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
