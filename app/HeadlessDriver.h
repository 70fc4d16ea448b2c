#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePresenter.h"
#include "app/TouchScript.h"

namespace glintmoor {

// Runs the game without window or audio on a virtual clock at a fixed 60 frames a second, as
// fast as the machine allows, replays a script of touches, and prints what happens as JSON
// lines (EventPrinter). The same options and script give the same lines. A presenter, when
// given, is told of the run's start and of every frame (the screenshot mode draws them).
class HeadlessDriver {
public:
    static constexpr int kDefaultFrames = 600;
    // The cap of a run that waits for the level's end.
    static constexpr int kDefaultUntilEndFrames = 3600;
    static constexpr float kSecondsAfterEnd = 3.0f;
    // The cap of a run that plays a script with awaits, or waits for the game to settle.
    static constexpr int kDefaultUntilIdleFrames = 36000;
    // How long nothing but log lines must happen, after the script, for the game to be idle.
    static constexpr float kIdleSeconds = 3.0f;

    static constexpr int kMaxFps = 1000;
    static constexpr int kMaxScreenSide = 16384;

    // What in the settings makes a driven run meaningless (a frame rate of 0 or 1e9, a 0x0
    // screen), as a message naming the setting; nullopt when they hold.
    static std::optional<std::string> checkSettings(const CommandLine& options);

    HeadlessDriver(const CommandLine& options, std::optional<TouchScript> script, std::ostream& out,
                   FramePresenter* presenter = nullptr);
    // The process exit code: 0 when the run went through, 1 when it could not start or its
    // script could not be played to the end (an await never met, a tap on a missing object),
    // 2 when a setting is out of range (checkSettings).
    int run();

private:
    CommandLine options_;
    std::optional<TouchScript> script_;
    std::ostream& out_;
    FramePresenter* presenter_ = nullptr;
    std::uint64_t frame_ = 0;
};

}  // namespace glintmoor
