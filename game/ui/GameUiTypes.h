#pragma once

namespace glintmoor {

class ComponentRegistry;

// Registers the game's own interface pieces with content (the engine's are UiTypes): coins, the
// shop's pages and slots, the free gift and the small display helpers.
// The folder's registerType functions are defined in GameUiTypes.cpp (docs/cpp-idioms.md).
class GameUiTypes {
public:
    static void registerAll(ComponentRegistry& registry);
};

}  // namespace glintmoor
