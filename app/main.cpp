#include <SDL.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/ScratchSave.h"
#include "app/ScreenshotRecorder.h"
#include "app/TouchScript.h"
#include "app/WindowedGame.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

int main(int argc, char** argv) {
    using namespace glintmoor;
    // Settings and content are read before the log file and the driver's output exist; their
    // reports reach both once they do.
    Log::holdUntilReady();
    // argv[0] is whatever started us ("glintmoor" through PATH says nothing of where we live);
    // the kernel knows the real file.
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    Paths::setExecutablePath(!ec ? self.string() : (argc > 0 ? argv[0] : ""));
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = CommandLine::parse(args, error);
    if (!options) {
        std::cerr << "glintmoor: " << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (options->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (!options->dataDir.empty()) {
        setenv("GLINTMOOR_DATA_DIR", options->dataDir.c_str(), 1);
    }
    std::optional<TouchScript> script;
    const std::string& scriptFile = !options->script.empty() ? options->script : options->replay;
    if (!scriptFile.empty()) {
        script = TouchScript::load(scriptFile, error);
        if (!script || !options->takeRecorded(script->options, error)) {
            std::cerr << "glintmoor: " << (script ? scriptFile + ": " : "") << error << "\n";
            return 2;
        }
    }
    // Someone else's file must not change the player's saved game: unless a data folder is
    // named, a recording or a script that sets keys plays on a copy.
    std::unique_ptr<ScratchSave> scratch;
    const char* namedData = std::getenv("GLINTMOOR_DATA_DIR");
    const bool foreign = !options->replay.empty() || (script && !script->options.prefs.empty());
    if (foreign && (namedData == nullptr || *namedData == '\0')) {
        scratch = ScratchSave::make(Paths::dataDir(), error);
        if (!scratch) {
            std::cerr << "glintmoor: " << error << "\n";
            return 1;
        }
        setenv("GLINTMOOR_DATA_DIR", scratch->dir().c_str(), 1);
        Settings::instance().reload();
        std::cerr << "glintmoor: " << scriptFile
                  << (options->replay.empty() ? " sets saved-game keys" : " is a recording")
                  << ": playing on a scratch copy of the saved game (--data-dir FOLDER plays on "
                     "that folder's)\n";
    }
    const std::string logName = Settings::instance().getString("log.file", "glintmoor.log");
    std::optional<std::string> logFile = Paths::inDataDir(logName);
    if (!logFile) {
        Log::error("settings: log.file \"" + logName +
                   "\" leads out of the data directory (by its name or through a symbolic "
                   "link); logging to glintmoor.log there instead");
        logFile = Paths::inDataDir("glintmoor.log");
    }
    if (!logFile || !Log::setFile(*logFile)) {
        Log::error("the run is not logged to a file");
    }
    // Driven runs print their log lines as JSON on standard output instead; the windowed game
    // echoes them once its window is open.
    Log::setEchoToStderr(false);
    int code = 0;
    if (options->headless) {
        HeadlessDriver driver(*options, std::move(script), std::cout);
        code = driver.run();
    } else if (options->screenshotMode()) {
        ScreenshotRecorder::useOffscreenDrivers();
        ScreenshotRecorder recorder(*options);
        HeadlessDriver driver(*options, std::move(script), std::cout, &recorder);
        code = driver.run();
    } else {
        // The windowed game has no output of its own: the file is the last sink.
        Log::releaseHeld();
        WindowedGame game(*options);
        code = game.run(options->replay.empty() ? std::nullopt : std::move(script));
    }
    SDL_Quit();
    // The saved game closes here, not at exit: a scratch copy is removed when main returns, and
    // a store still open then would take the vanished folder for a lost one and make it again.
    KeyValueStore::resetShared();
    Log::releaseHeld();
    Log::setFile("");
    return code;
}
