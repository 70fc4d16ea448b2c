#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the localized elements of the interface with the content loader.
class LocalizationTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
