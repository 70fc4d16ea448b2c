#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the prompts with content: the gift reminder, the store review and the upgrade
// dialog. After the dialog framework: the upgrade dialog is a Dialog.
class PromptTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
