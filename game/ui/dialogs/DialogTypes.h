#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the dialog framework, the game's buttons and the dialogs with content, bases before
// the classes derived from them.
class DialogTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
