#pragma once

#include "app/CommandLine.h"

namespace glintmoor {

// The game as the player sees it: a window, the real clock, sound through the device, and the
// renderer drawing the scene and the interface every frame until the game quits or the window
// closes.
class WindowedGame {
public:
    // Without vsync or a frame rate the game asked for, frames are held to this many a second
    // rather than spinning a core.
    static constexpr int kDefaultFrameRate = 60;

    explicit WindowedGame(const CommandLine& options);
    // The process exit code: 0 when the game ended normally, 1 when it could not start.
    int run();

private:
    CommandLine options_;
};

}  // namespace glintmoor
