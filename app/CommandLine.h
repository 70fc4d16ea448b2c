#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/TouchScript.h"
#include "game/core/HandType.h"

namespace glintmoor {

// The program's options. Unknown options and bad values are errors with a message, never
// silently ignored.
class CommandLine {
public:
    bool headless = false;
    int frames = -1;  // -1: until the program ends by itself (headless: a default length)
    std::string scene;
    std::uint32_t seed = 0;
    // Starts a run with this hand type before the scene loads, as the debug tools do.
    std::optional<HandType> hand;
    // A file of timed touches to replay; empty for none.
    std::string script;
    // Stop a few seconds after the level is won or failed.
    bool untilEnd = false;
    // Stop once the script has been played through and the game has settled.
    bool untilIdle = false;
    // Print the run's frame times, scene load times and peak memory as the last line.
    bool stats = false;
    // Print every key of the saved game as one "prefs" line once the store is open, before the
    // --pref keys are written.
    bool printPrefs = false;
    // Print every touch, typed text, editing key and back key a frame takes, where it lands
    // (InputPrinter).
    bool printTouches = false;
    bool help = false;
    // Saved-game keys written before the game starts ("smallLevel_ICE=2" starts past the
    // tutorials); checked against what the game keeps in the key (DebugPrefs).
    struct Pref {
        std::string key;
        std::string value;
    };
    std::vector<Pref> prefs;
    // The data folder named by --data-dir; empty for GLINTMOOR_DATA_DIR or the default one.
    std::string dataDir;
    // Whether --seed was given; the windowed game draws a seed of its own otherwise.
    bool seedGiven = false;

    // Screenshot runs go like headless ones but draw every frame in an offscreen window.
    struct Shot {
        int frame = 0;  // taken after this frame (1 = the first)
        std::string file;
    };
    // Taken after the run's last frame; empty for none.
    std::string screenshot;
    std::vector<Shot> screenshotsAt;
    bool screenshotMode() const { return !screenshot.empty() || !screenshotsAt.empty(); }

    // The windowed game writes what the player does to this file as a script (--record).
    std::string record;
    // The windowed game plays this recording back at real speed (--replay).
    std::string replay;

    // What a recorded script keeps of its run: the scene, hand, seed, prefs, clock and screen
    // apply where the command line gives none of its own (its prefs come first). False, with
    // `error`, when the recorded hand is not a hand type or a pref does not fit its key.
    bool takeRecorded(const TouchScript::Options& recorded, std::string& error);
    // The recorded clock, screen and remote settings, for the driver and the windowed game.
    std::optional<std::pair<double, std::int64_t>> recordedClock;
    std::optional<std::pair<int, int>> recordedScreen;
    std::optional<std::string> recordedRemote;

    // nullopt and `error` set when the arguments are malformed.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* usage();
};

}  // namespace glintmoor
