#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the real-name verification and its test stand-in with content.
// The folder's registerType functions are defined in RealNameTypes.cpp (docs/cpp-idioms.md).
class RealNameTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
