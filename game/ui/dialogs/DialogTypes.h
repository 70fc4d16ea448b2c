#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the dialog framework, the game's buttons and the dialogs with content, bases before
// the classes derived from them.
// The folder's registerType functions are defined in DialogTypes.cpp (docs/cpp-idioms.md).
class DialogTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
