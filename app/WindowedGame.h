#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>

#include "app/CommandLine.h"
#include "app/TouchScript.h"

namespace glintmoor {

// The game as the player sees it: a window, the real clock, sound through the device, and the
// renderer drawing the scene and the interface every frame until the game quits or the window
// closes.
//
// With --record the run goes in fixed steps of 1/60 s on a virtual clock that starts at the wall
// clock's time, paced at real speed, and what the player does is written as a script
// (PlayRecorder); with --replay a recording plays back the same way, visibly. Both make the
// frames the headless driver runs.
class WindowedGame {
public:
    // Without vsync or a frame rate the game asked for, frames are held to this many a second
    // rather than spinning a core.
    static constexpr int kDefaultFrameRate = 60;

    explicit WindowedGame(const CommandLine& options);
    // The process exit code: 0 when the game ended normally, 1 when it could not start.
    int run(std::optional<TouchScript> replay = std::nullopt);

    // Called at the start of every frame with its number (1 = the first), before the window's
    // events are read: tests push SDL events there.
    std::function<void(std::uint64_t frame)> beforeFrame;
    // False runs the frames as fast as they come, as a test wants; the player's game is held to
    // the display's rate.
    bool paced = true;
    // When set, the lines the headless driver would print (without the "end" line) go here.
    std::ostream* lines = nullptr;

private:
    CommandLine options_;
};

}  // namespace glintmoor
