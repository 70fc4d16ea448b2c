#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the outside-SDK stand-ins' components (the slicer's Sliceable) with content.
class SdkTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
