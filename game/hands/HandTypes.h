#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the pointing hands, the second arm and the receivers of their powers with content,
// each base (the hand, the receivers) before the types that start with its fields.
// The folder's registerType functions are defined in HandTypes.cpp (docs/cpp-idioms.md).
class HandTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
