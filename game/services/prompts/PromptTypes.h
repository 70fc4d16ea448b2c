#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the prompts with content: the gift reminder, the store review and the upgrade
// dialog. After the dialog framework: the upgrade dialog is a Dialog.
// The folder's registerType functions are defined in PromptTypes.cpp (docs/cpp-idioms.md).
class PromptTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
