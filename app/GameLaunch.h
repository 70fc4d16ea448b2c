#pragma once

#include "app/CommandLine.h"

namespace glintmoor {

class Engine;

// Starts the game in a fresh engine the way every mode of the program does: the --pref keys, the
// game's set-up,
// then, for --hand, a run begun as the debug tools begin one, then the first scene (--scene, else
// the setting "game.firstScene"). False, logged, when the game cannot start.
class GameLaunch {
public:
    static bool start(Engine& engine, const CommandLine& options);

private:
    static void writePrefs(const CommandLine& options);
    // A recording's remote settings record, in place of the cached one, with the network off.
    static void pinRemote(const CommandLine& options);
};

}  // namespace glintmoor
