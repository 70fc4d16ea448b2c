#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the real-name verification and its test stand-in with content.
class RealNameTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
