#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the audio sources with content, each field under its member name.
class AudioTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
