#pragma once

namespace glintmoor {

// What every run of the game does once before its first scene, shared by the program and the
// scenario tests: component types registered, layers and tags read, scene loads wired to content.
class GameSetup {
public:
    // Registers the engine's and the game's component types (idempotent).
    static void registerTypes();
    // registerTypes(), the project's layers and tags, and content scene loads for the running
    // engine. False (logged) when the project file is broken.
    static bool init();
};

}  // namespace glintmoor
