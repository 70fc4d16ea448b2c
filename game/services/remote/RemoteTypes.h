#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the remote settings download with content.
// The folder's registerType functions are defined in RemoteTypes.cpp (docs/cpp-idioms.md).
class RemoteTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
