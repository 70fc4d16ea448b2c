#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the localized elements of the interface with the content loader.
// The folder's registerType functions are defined in LocalizationTypes.cpp (docs/cpp-idioms.md).
class LocalizationTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
