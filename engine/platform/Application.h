#pragma once

#include <string>

namespace glintmoor {

// The running application: its identifier and version (settings "app.identifier" and
// "app.version"), and the frame-rate and multi-touch requests the game makes at start-up, which
// the window honours; headless runs keep their fixed frame rate and follow one finger anyway.
class Application {
public:
    static std::string identifier();
    static std::string version();

    static int targetFrameRate();
    // -1 asks for the platform's default.
    static void setTargetFrameRate(int framesPerSecond);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
};

}  // namespace glintmoor
