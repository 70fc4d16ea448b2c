#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the pointing hands, their receivers and the beams with content. The hand base and
// the ice receiver must be registered first: the hands and receivers start with their fields.
class HandTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
