#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the remote settings download with content.
class RemoteTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
